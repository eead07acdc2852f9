#pragma once

// The shape of the analysis picture's data, the same for every window.

// The text "μPa", the default unit, as the unit field holds it (GBK bytes).
inline constexpr char kUnitMicroPascal[] = "\xA6\xCC" "Pa";

inline constexpr int kColumns = 500;            // shown spectrogram columns
inline constexpr int kLines = 407;              // spectral lines per column
inline constexpr int kFrame = 1024;             // samples per column's frame
inline constexpr int kRingFrames = 500;         // frames of the sample ring after a run
inline constexpr int kSampleCapacity = kRingFrames * kFrame;   // 512000 samples held
inline constexpr double kNoSignalDb = -100.0;   // level of a line whose magnitude is 0

// Where a fresh view's cursor stands: the middle column, the middle line.
inline constexpr int kStartCursorColumn = 250;
inline constexpr int kStartCursorLine = 203;

// What a fresh view and the start of a run mark as "no signal": the matrix's
// 500 shown columns and the first line of the spare ones, and the column
// extremes up to the same place.
inline constexpr int kClearedMatrixElements = 203501;
inline constexpr int kClearedColumnExtremes = 521;
