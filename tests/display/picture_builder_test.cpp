// The one builder of a picture input: the signal is referred to where it
// lives, the settings and the look give the parameters.

#include "display/PictureBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PictureBuilder, RefersToTheSignalAndTakesTheSettingsAndTheLook)
{
    const auto signal = std::make_unique<Signal>();
    signal->sampleRate = 44100.0;
    signal->startSeconds = 11.61;
    signal->SetUnit("mV");
    signal->samples.m_nHop = 512;
    AnalysisSettings settings;
    settings.m_dDbLow = -12.0;
    settings.m_dDbHigh = 53.0;
    settings.m_nColorMode = 3;
    settings.m_bShowTimeDomain = 1;
    const std::array<platform::ColorRef, 256> map{};
    const platform::Bitmap icon(32, 32);

    const display::PictureInput in = display::BuildPictureInput(
        *signal, settings,
        {.layout = display::ComputeLayout({0, 0, 620, 507}, false, true),
         .font = nullptr,
         .fixedLayout = false,
         .colours = {.background = 0x102030},
         .perceptualColors = &map,
         .legend = true,
         .icon = &icon});

    EXPECT_EQ(&in.sources.spectrogram, &signal->spectrogram);
    EXPECT_EQ(&in.sources.samples, &signal->samples);
    EXPECT_EQ(in.sources.columnMin.data(), signal->columnMin);
    EXPECT_EQ(in.sources.columnMax.size(), std::size(signal->columnMax));

    const display::PictureParameters& p = in.params;
    EXPECT_EQ(p.range.low, -12.0);
    EXPECT_EQ(p.range.high, 53.0);
    EXPECT_EQ(p.range.colorMode, 3);
    EXPECT_EQ(p.range.colors, &map);
    EXPECT_TRUE(p.timeDomain);
    EXPECT_TRUE(p.legend);
    EXPECT_EQ(p.colours.background, 0x102030u);
    EXPECT_EQ(p.hop, 512);
    EXPECT_EQ(p.sampleRate, 44100.0);
    EXPECT_EQ(p.startSeconds, 11.61);
    EXPECT_EQ(p.unitGbk, "mV");
    // As the window shows a load: data, no run, the cursor at its start;
    // the screen layout carries no icon.
    EXPECT_TRUE(p.hasData);
    EXPECT_FALSE(p.running);
    EXPECT_EQ(p.liveColumn, kColumns);
    EXPECT_EQ(p.cursorColumn, kStartCursorColumn);
    EXPECT_EQ(p.cursorLine, kStartCursorLine);
    EXPECT_EQ(p.icon, nullptr);
}

TEST(Signal, AUnitLongerThanItsFieldKeepsWhatFits)
{
    const auto signal = std::make_unique<Signal>();
    signal->SetUnit(std::string(150, 'u'));
    EXPECT_EQ(signal->Unit(), std::string(99, 'u'));
    signal->SetUnit("Pa");
    EXPECT_EQ(signal->Unit(), "Pa");
}

} // namespace
