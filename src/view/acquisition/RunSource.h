#pragma once

#include <chrono>
#include <optional>
#include <string>

class CPELView;

// Where a run takes its blocks from, by the host's device code and card
// access mode.
enum class RunSource { None, SoundCard, AdCardDirect, AdCardDriver };
RunSource ChooseRunSource(int deviceCode, int accessMode);

// The settings a run's source would use that it cannot: a device code the
// card driver library does not know (it describes no gain), a channel beyond
// the 32 the block buffer holds, a gain index outside the card's gain table
// (or a gain there that is not a positive number); for the A/D card's
// direct way also an odd channel above 15 (its code would take the control
// register's start bit) and a rate its pacer cannot count. The settings file is read unchecked, so they are
// checked here, before anything of the run happens; the text says what to
// change. Nothing for a run that is fine.
std::optional<std::string> RunSettingsProblem(const CPELView& view, RunSource source);

// The A/D card's pacer count for a rate: 2 MHz / rate, truncated after
// adding 0.1; nothing when that is not a 16-bit count of at least 2.
std::optional<int> PacerCount(double rate);

// How long a run waits for its next block before it gives up on the device:
// five blocks of 1024 samples at the rate, but never less than half a second.
std::chrono::steady_clock::duration BlockWaitLimit(double rate);

// The wait for a sound-card run's first block: the block limit beyond the
// time the audio server may keep the source's first data back, or beyond
// kUnknownStartLatency when the server does not say.
inline constexpr std::chrono::seconds kUnknownStartLatency{2};
std::chrono::steady_clock::duration FirstBlockWaitLimit(double rate,
                                                        std::optional<std::chrono::microseconds> startLatency);
