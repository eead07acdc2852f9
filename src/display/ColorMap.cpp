/*
 * Turns a display level into a colour by letting the three channels fall from 255 to 0 one after
 * another, in an order the mode sets; gray lowers all three together. In the coloured modes two
 * breakpoints split the levels into three segments: channels that have fallen are 0, one falls
 * linearly, and those still to come stay at 255. The crosshair's colour depends on the same mode.
 */
#include "display/ColorMap.h"

#include <cmath>

namespace {

// Breakpoints: the cumulative shares 0.11, 0.30, 0.41, 0.59, 0.70 and 0.89 of
// 255, because red falls over 11 %, blue over 30 % and green over 59 % of the
// range in every mode.
constexpr double k11 = 28.05;
constexpr double k30 = 76.5;
// The sum of the red and blue shares, 0.11 + 0.30: where the second ramp ends when these two fall
// first, in either order. k70 and k89 are the same for the other pairs.
constexpr double k41 = 104.55;
constexpr double k59 = 150.45;
constexpr double k70 = 178.5;
constexpr double k89 = 226.95;
constexpr double kEnd = 255.0;

// Slopes of the three ramps: 255 / 28.05, 255 / 76.5, 255 / 150.45.
constexpr double kF11 = 9.090909090909092;
constexpr double kF30 = 3.3333333333333335;
constexpr double kF59 = 1.6949152542372883;

// A channel falling towards 0 at the segment's upper end.
int Ramp(double end, double level, double factor)
{
    // The cast drops the fraction: end 28.05, level 10 and the slope 9.0909 give 164.09, so 164.
    return static_cast<int>((end - level) * factor);
}

} // namespace

COLORREF LevelToColor(int level, int mode)
{
    const double l = level;
    int red = 255;
    int green = 255;
    int blue = 255;

    switch (mode) {
    case Gray:
        red = green = blue = 255 - level;
        break;
    case WhiteCyanBlueBlack:
        if (l < k11) {
            red = Ramp(k11, l, kF11);
        } else if (l < k70) {
            red = 0;
            // Level 100 gives (178.5 - 100) * 1.6949 = 133.05, so green is 133 while blue is still
            // 255.
            green = Ramp(k70, l, kF59);
        } else {
            red = green = 0;
            // At level 255 the last ramp is 0 whatever its slope, so the mode ends on black.
            blue = Ramp(kEnd, l, kF30);
        }
        break;
    case WhiteCyanGreenBlack:
        if (l < k11) {
            red = Ramp(k11, l, kF11);
        } else if (l < k41) {
            red = 0;
            blue = Ramp(k41, l, kF30);
        } else {
            red = blue = 0;
            green = Ramp(kEnd, l, kF59);
        }
        break;
    case WhitePinkBlueBlack:
        if (l < k59) {
            green = Ramp(k59, l, kF59);
        } else if (l < k70) {
            green = 0;
            // Red has the steepest ramp: level 160 gives (178.5 - 160) * 9.0909 = 168.18, so 168.
            red = Ramp(k70, l, kF11);
        } else {
            red = green = 0;
            blue = Ramp(kEnd, l, kF30);
        }
        break;
    case WhitePinkRedBlack:
        if (l < k59) {
            green = Ramp(k59, l, kF59);
        } else if (l < k89) {
            green = 0;
            // At level 200 blue is 89, from 89.83, and red is still full.
            blue = Ramp(k89, l, kF30);
        } else {
            green = blue = 0;
            red = Ramp(kEnd, l, kF11);
        }
        break;
    case WhiteYellowRedBlack:
        if (l < k30) {
            blue = Ramp(k30, l, kF30);
        } else if (l < k89) {
            blue = 0;
            green = Ramp(k89, l, kF59);
        } else {
            green = blue = 0;
            red = Ramp(kEnd, l, kF11);
        }
        break;
    case WhiteYellowGreenBlack:
        if (l < k30) {
            blue = Ramp(k30, l, kF30);
        } else if (l < k41) {
            blue = 0;
            red = Ramp(k41, l, kF11);
        } else {
            red = blue = 0;
            // Green falls last here, over the widest stretch: level 200 gives 55 * 1.6949 = 93.22,
            // so 93.
            green = Ramp(kEnd, l, kF59);
        }
        break;
    default:
        break;   // unknown mode: white
    }
    return platform::Rgb(red, green, blue);
}

COLORREF CrosshairColor(int mode)
{
    constexpr COLORREF kDarkGreen = 0x008000;
    // A COLORREF holds red in its lowest byte, so this is red and not blue.
    constexpr COLORREF kRed = 0x0000FF;
    switch (mode) {
    case WhitePinkBlueBlack:
    case WhitePinkRedBlack:
    case WhiteYellowRedBlack:
        return kDarkGreen;
    default:
        return kRed;
    }
}
