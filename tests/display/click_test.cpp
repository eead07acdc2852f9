// Clicks: stopping a run, placing the cursor, and playback through the
// card's loudspeaker operations.

#include "DisplayFixture.h"

#include "cli/headless/HeadlessUi.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using drivers::CardOp;
using platform::Point;

class Click : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        host.SetUi(&ui);
        view->m_bPlayback = 0;
    }

    // The loudspeaker operations in the order they were called.
    std::vector<CardOp> SpeakerCalls() const
    {
        std::vector<CardOp> out;
        for (CardOp op : card->CallLog())
            if (op == CardOp::OpenSpeaker || op == CardOp::TransSpeakerData || op == CardOp::CloseSpeaker)
                out.push_back(op);
        return out;
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> out;
        for (const auto& shown : ui.Messages())
            out.push_back(shown.text);
        return out;
    }

    cli::HeadlessUi ui;
};

struct Mapping {
    bool timePanel;
    Point at;
    bool inside;
    int col, line;
};

std::ostream& operator<<(std::ostream& os, const Mapping& m)
{
    return os << "(" << m.at.x << "," << m.at.y << ")" << (m.timePanel ? " with time panel" : "");
}

class ClickMapping : public Click, public testing::WithParamInterface<Mapping> {};

// A click inside the plot moves the cursor there through the cursor
// redraw; a click outside changes nothing.
TEST_P(ClickMapping, PlacesTheCursorOnTheClickedCell)
{
    const Mapping& m = GetParam();
    view->m_settings.m_bShowTimeDomain = m.timePanel ? 1 : 0;
    view->m_nCursorCol = 100;
    view->m_nCursorLine = 100;
    FillPattern();
    PaintAll();
    const platform::Bitmap painted = window.Surface();

    view->OnLButtonDown(platform::kLeftButton, m.at);
    if (!m.inside) {
        EXPECT_EQ(view->m_nCursorCol, 100);
        EXPECT_EQ(view->m_nCursorLine, 100);
        EXPECT_TRUE(window.Surface() == painted);
        return;
    }
    EXPECT_EQ(view->m_nCursorCol, m.col);
    EXPECT_EQ(view->m_nCursorLine, m.line);
    const platform::Bitmap clicked = window.Surface();

    window.Surface() = painted;
    view->DrawCursor(100, 100, m.col, m.line);
    EXPECT_TRUE(window.Surface() == clicked);
    EXPECT_FALSE(window.NeedsPaint());
}

// 620 x 507: P = (60, 50, 560, 457) without the time panel, bottom 355 with it.
INSTANTIATE_TEST_SUITE_P(Points, ClickMapping,
                         testing::Values(Mapping{false, {60, 456}, true, 0, 1},
                                         Mapping{false, {559, 50}, true, 499, 406},
                                         Mapping{false, {310, 254}, true, 250, 203},
                                         Mapping{false, {100, 50}, true, 40, 406},
                                         Mapping{false, {60, 457}, false, 0, 0},
                                         Mapping{false, {560, 100}, false, 0, 0},
                                         Mapping{false, {59, 100}, false, 0, 0},
                                         Mapping{false, {100, 49}, false, 0, 0},
                                         Mapping{true, {60, 354}, true, 0, 1},
                                         Mapping{true, {300, 50}, true, 240, 406},
                                         Mapping{true, {300, 200}, true, 240, 206},
                                         Mapping{true, {300, 355}, false, 0, 0}));

TEST_F(Click, BeforeAnyDataNothingHappens)
{
    view->m_bPlayback = 1;
    PaintAll();
    const platform::Bitmap painted = window.Surface();
    view->OnLButtonDown(platform::kLeftButton, {310, 254});
    g_bRunning = 1;
    view->OnLButtonDown(platform::kLeftButton, {310, 254});
    EXPECT_EQ(g_bRunning.load(), 1);   // not even a run is stopped without data
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_TRUE(window.Surface() == painted);
    EXPECT_TRUE(SpeakerCalls().empty());
}

TEST_F(Click, DuringARunOnlyStopsIt)
{
    view->m_bPlayback = 1;
    FillPattern();
    PaintAll();
    g_bRunning = 1;
    view->OnLButtonDown(platform::kLeftButton, {100, 100});
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(window.InvalidRegion(), platform::Region(window.GetClientRect()));
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_TRUE(SpeakerCalls().empty());
}

TEST_F(Click, WithPlaybackOffOnlyTheCursorMoves)
{
    FillPattern();
    PaintAll();
    view->OnLButtonDown(platform::kLeftButton, {100, 100});
    EXPECT_EQ(view->m_nCursorCol, 40);
    EXPECT_TRUE(SpeakerCalls().empty());
}

struct Stretch {
    const char* name;
    int hop;
    double fs;
    int seconds;
    int blockIndex;
    int column;
    // Expected: the datalen handed over and the blocks' offsets.
    int datalen;
    int blocks;
    int firstOffset;
    // The peak covers firstOffset .. peakLast; -1 when it covers nothing.
    int peakLast;
};

std::ostream& operator<<(std::ostream& os, const Stretch& s) { return os << s.name; }

class Playback : public Click, public testing::WithParamInterface<Stretch> {};

// The blocks go in buffer order, 1024 samples apart, between one opening
// and one closing; the peak is the largest magnitude of exactly the samples
// from the first block's start to 1024 past the stretch's end.
TEST_P(Playback, SendsTheStretchFromTheClickedColumn)
{
    const Stretch& s = GetParam();
    FillPattern();
    view->m_bPlayback = 1;
    view->m_nHop = s.hop;
    view->m_dSampleRate = s.fs;
    view->m_nPlaySeconds = s.seconds;
    view->m_nBlockIndex = s.blockIndex;
    std::fill_n(view->m_dSamples.All().data(), kSampleCapacity, 1.0);
    if (s.peakLast >= 0) {
        view->m_dSamples.All()[s.peakLast] = -7.5;
        if (s.peakLast + 1 < kSampleCapacity)
            view->m_dSamples.All()[s.peakLast + 1] = 100.0;
        if (s.firstOffset > 0)
            view->m_dSamples.All()[s.firstOffset - 1] = 100.0;
    }
    PaintAll();

    view->OnLButtonDown(platform::kLeftButton, {60 + s.column, 254});
    ASSERT_EQ(view->m_nCursorCol, s.column);

    std::vector<CardOp> expectedCalls(static_cast<std::size_t>(s.blocks) + 2, CardOp::TransSpeakerData);
    expectedCalls.front() = CardOp::OpenSpeaker;
    expectedCalls.back() = CardOp::CloseSpeaker;
    EXPECT_EQ(SpeakerCalls(), expectedCalls);

    ASSERT_EQ(card->SpeakerOpenings().size(), 1u);
    const auto& opening = card->SpeakerOpenings().front();
    EXPECT_EQ(opening.rate, s.fs);
    EXPECT_EQ(opening.one, 1);
    EXPECT_EQ(opening.mask, 0xFFFF);
    EXPECT_EQ(opening.peak, s.peakLast >= 0 ? 7.5 : 0.0);

    ASSERT_EQ(card->SpeakerBlocks().size(), static_cast<std::size_t>(s.blocks));
    for (int b = 0; b < s.blocks; ++b) {
        const auto& block = card->SpeakerBlocks()[static_cast<std::size_t>(b)];
        EXPECT_EQ(block.blockSize, 1024);
        EXPECT_EQ(block.offset, s.firstOffset + 1024 * b) << "block " << b;
        EXPECT_EQ(block.length, s.datalen);
        EXPECT_EQ(block.samples, view->m_dSamples.All().data());
        EXPECT_EQ(block.zero, 0);
    }
    EXPECT_EQ(card->SpeakerClosings(), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Playback,
    testing::Values(
        // n = 50000: 49 blocks from 0 to 49152; the peak covers 0 .. 51023.
        Stretch{"Column0", 1024, 25000.0, 2, 0, 0, 512000, 49, 0, 51023},
        // Past the last frame's start: moved back to 512000 - 50000 - 1024.
        Stretch{"Column499", 1024, 25000.0, 2, 0, 499, 512000, 49, 460976, 511999},
        // Column 495 after a run that left slot 10 next: slot 5.
        Stretch{"RingSlot", 1024, 25000.0, 2, 10, 495, 512000, 49, 5120, 5120 + 50000 + 1023},
        // A loaded record of frames 1000 apart: datalen 500024, 20 blocks.
        Stretch{"LoadedRecord", 1000, 10000.0, 2, 0, 250, 500024, 20, 250000, 270000 + 1023},
        // n = 550000 exceeds datalen - 1024: opened and closed, nothing sent.
        Stretch{"LongerThanThePicture", 1024, 50000.0, 11, 0, 100, 512000, 0, 0, -1},
        // No samples asked for: the peak still covers one block.
        Stretch{"ZeroSeconds", 1024, 25000.0, 0, 0, 0, 512000, 0, 0, 1023}),
    [](const testing::TestParamInfo<Stretch>& p) { return std::string(p.param.name); });

struct FailureCase {
    const char* name;
    CardOp op;
    int nth;
    std::vector<std::string> messages;
    int blocksAccepted;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& f) { return os << f.name; }

class PlaybackFailure : public Click, public testing::WithParamInterface<FailureCase> {};

// Each failure is reported and the playback goes on to the end.
TEST_P(PlaybackFailure, IsReportedAndThePlaybackGoesOn)
{
    const FailureCase& f = GetParam();
    FillPattern();
    view->m_bPlayback = 1;
    view->m_dSampleRate = 25000.0;
    PaintAll();
    card->InjectFailure(f.op, f.nth);

    view->OnLButtonDown(platform::kLeftButton, {60, 254});
    EXPECT_EQ(MessageTexts(), f.messages);
    for (const auto& shown : ui.Messages())
        EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
    const std::vector<CardOp> calls = SpeakerCalls();
    EXPECT_EQ(calls.front(), CardOp::OpenSpeaker);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), CardOp::TransSpeakerData), 49);
    EXPECT_EQ(calls.back(), CardOp::CloseSpeaker);
    EXPECT_EQ(card->SpeakerBlocks().size(), static_cast<std::size_t>(f.blocksAccepted));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackFailure,
    testing::Values(FailureCase{"Open", CardOp::OpenSpeaker, 1, {"OpenSpeaker Failure!"}, 49},
                    FailureCase{"ThirdBlock", CardOp::TransSpeakerData, 3,
                                {"TransSpeakerData Failure!", "offs=2048 datalen=512000"}, 48},
                    FailureCase{"Close", CardOp::CloseSpeaker, 1, {"CloseSpeaker Failure!"}, 49}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// A record too short for one frame leaves a hop below 1; the stretch then
// asked for would run past the buffer. Reads and blocks stop at its end.
TEST_F(Click, PlaybackNeverReachesPastTheBuffer)
{
    FillPattern();
    view->m_bPlayback = 1;
    view->m_nHop = -1;
    view->m_dSampleRate = 50000.0;
    view->m_nPlaySeconds = 20;
    std::fill_n(view->m_dSamples.All().data(), kSampleCapacity, 1.0);
    view->m_dSamples.All()[kSampleCapacity - 1] = 9.0;
    PaintAll();

    view->OnLButtonDown(platform::kLeftButton, {60, 254});
    ASSERT_EQ(card->SpeakerOpenings().size(), 1u);
    EXPECT_EQ(card->SpeakerOpenings().front().peak, 9.0);
    ASSERT_EQ(card->SpeakerBlocks().size(), 500u);
    EXPECT_EQ(card->SpeakerBlocks().back().offset, kSampleCapacity - 1024);
    EXPECT_EQ(card->SpeakerClosings(), 1);
}

} // namespace
