#pragma once

#include "platform/gfx/Color.h"

// The eight colours of the analysis picture in the host profile: section
// "settings", one key each, with the colour a missing key stands for. The
// view reads them at every full paint; the colour-settings dialog edits them.
namespace host {

inline constexpr char kSettingsSection[] = "settings";

struct ColourKey {
    const char* key;
    platform::ColorRef fallback;   // 0x00BBGGRR
    const char* chineseLabel;
    const char* englishLabel;
};

// In the order the view reads them.
inline constexpr ColourKey kColourKeys[] = {
    {"clrBk", 0x000000, "背景", "Background"},
    {"clrWaveBk", 0x000000, "曲线背景", "Curve background"},
    {"clrWaveLine", 0x00FF00, "曲线", "Curve"},
    {"clrWaveFill", 0xC0FFC0, "曲线填充", "Curve fill"},
    {"clrAxis", 0x808080, "坐标轴", "Axis"},
    {"clrGrid", 0x808080, "网格与边框", "Grid and frames"},
    {"clrText", 0xFFFFFF, "文字", "Text"},
    {"clrCursor", 0x0000FF, "光标", "Cursor"},
};

} // namespace host
