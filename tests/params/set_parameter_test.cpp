// "设参数" end to end: the analysis state into the dialog, the user's work in
// it, and what an accepted dialog does to the state, the card and the window.

#include "cli/headless/HeadlessDialog.h"
#include "host/CommandIds.h"
#include "resources/ModuleResources.h"
#include "resources/ParameterDialogIds.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Each case prints under its own name.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

using Action = cli::HeadlessDialog::Action;
using User = std::function<void(cli::HeadlessDialog&)>;
using drivers::CardOp;

// The text "ε", a unit a record may bring, as the unit field holds it (GBK).
constexpr char kUnitEpsilon[] = "\xA6\xC5";

// The tests reach the dialog by the real command: OpenOn() prepares card and view, Run() or
// Accept() plays the user, and the checks then read the view, the fake card and the window. One
// object serves one test, so none of this carries over.
class SetParameter : public ::testing::Test, protected WindowedView {
protected:
    SetParameter()
    {
        platform::RegisterResourceModule(&resources::ModuleResources());
        platform::SetCurrentApp(&host);
    }
    // The registration is global and would outlast the fixture, so each test takes back what its
    // constructor registered.
    ~SetParameter() override { platform::UnregisterResourceModule(&resources::ModuleResources()); }

    // The view on a card of these capabilities, its data path the current
    // (temporary) directory.
    CPELView& OpenOn(int caps)
    {
        // The capabilities go in before Open(), so that the view meets the card with them already
        // set. Tests that need their own gains or adjusted rate fill the card before calling
        // OpenOn() for the same reason.
        card.caps = caps;
        Open();
        // An existing folder, so that "完成" passes the path check unless a test types another path.
        view->m_settings.m_strDataPath = ".";
        return *view;
    }

    // Runs the command; the user works the open dialog and ends it.
    void Run(const User& user)
    {
        bool opened = false;
        // The handler stands in for the modal loop: it builds the controls from the template it is
        // given, lets the user function act and returns the dialog's result to the command that is
        // waiting for it. The user function must end the dialog, or the check of Ended() fails.
        ui.SetDialogHandler([&](platform::Dialog& dialog, const platform::DialogTemplate& t) {
            opened = true;
            cli::HeadlessDialog controls(dialog, t);
            controls.Open();
            user(controls);
            EXPECT_TRUE(controls.Ended());
            return controls.Result();
        });
        EXPECT_TRUE(view->OnCommand(cmd::kSetParameters));
        // The handler refers to locals of this call, so it must be gone before Run() returns.
        ui.SetDialogHandler(nullptr);
        // Without this check a command that showed no dialog would pass unnoticed, as the
        // expectations inside the user function would simply not run.
        EXPECT_TRUE(opened);
    }
    void Accept(const User& user = [](cli::HeadlessDialog&) {})
    {
        Run([&](cli::HeadlessDialog& d) {
            user(d);
            // A failed ASSERT leaves only this lambda, not the test. The dialog then stays open,
            // and the check in Run() reports that as well.
            ASSERT_EQ(d.Click(ctl::kFinish), Action::Done);
        });
    }

    std::string Dumped() const
    {
        std::ostringstream out;
        view->Dump(out);
        return out.str();
    }
    // Opening the view may already have asked the card for a rate, so tests take this count before
    // the command and compare with it afterwards.
    long AdjustRateCalls() const { return std::count(card.calls.begin(), card.calls.end(), CardOp::AdjustRate); }
};

TEST_F(SetParameter, TheDialogOpensWithTheStateAndTheViewsGains)
{
    card.gains = {1.0, 2.5, 10.0};
    OpenOn(0);
    view->m_settings.m_nGainIndex = 1;
    // A negative fraction shows the format of the three numbers, six decimals: -12.5 must appear
    // as "-12.500000".
    view->m_settings.m_dDbLow = -12.5;
    std::vector<std::string> gains;
    std::string calibration, from, to;
    Run([&](cli::HeadlessDialog& d) {
        gains = d.Entries(ctl::kGain);
        calibration = d.GetText(ctl::kCalibration);
        from = d.GetText(ctl::kRangeFrom);
        to = d.GetText(ctl::kRangeTo);
        EXPECT_EQ(d.GetCurSel(ctl::kGain), 1);
        EXPECT_EQ(d.GetText(ctl::kDataPath), ".");
        EXPECT_EQ(d.GetText(ctl::kTestName), "ABC");
        EXPECT_EQ(d.GetText(ctl::kPlayLength), "2");
        // Run() needs the dialog ended, and undo ends it without changing the state. The texts
        // were copied out before, since the controls do not outlive the handler.
        d.Click(ctl::kUndo);
    });
    EXPECT_EQ(gains, (std::vector<std::string>{"1.0", "2.5", "10.0"}));
    EXPECT_EQ(calibration, "0.050000");
    EXPECT_EQ(from, "-12.500000");
    EXPECT_EQ(to, "80.000000");
}

TEST_F(SetParameter, UndoChangesNothingButStopsTheRun)
{
    OpenOn(12000);
    view->m_ChannelSetup.m_dCoupling[0] = 1.0;
    // Taken after the preparation, so a difference can only come from the command. The channel
    // tables are copied and compared apart from the dump.
    const std::string before = Dumped();
    const ChannelSetupBlock setup = view->m_ChannelSetup;
    const long adjusted = AdjustRateCalls();
    // Opening leaves the window in need of painting; clearing that first makes a later
    // NeedsPaint() speak for the command alone.
    window.ValidateAll();
    g_bRunning = 1;

    Run([](cli::HeadlessDialog& d) {
        d.Type(ctl::kTestName, "Other");
        d.Type(ctl::kRangeFrom, "55");
        d.Choose(ctl::kRate, 4);
        d.Click(ctl::kDc);
        // Coupling and input type go into the dialog's channel table at the click. The byte
        // comparison below therefore also proves that the dialog works on its own copy and not on
        // the view's table.
        d.Choose(ctl::kInputType, 2);
        d.Click(ctl::kUndo);
    });
    EXPECT_EQ(g_bRunning, 0);
    EXPECT_EQ(Dumped(), before);
    EXPECT_EQ(std::memcmp(&setup, &view->m_ChannelSetup, sizeof setup), 0);
    // A cancelled dialog must not even ask the card, although another rate was chosen in it.
    EXPECT_EQ(AdjustRateCalls(), adjusted);
    EXPECT_FALSE(window.NeedsPaint());
}

TEST_F(SetParameter, AcceptingRepaintsTheWholeWindowAndStopsTheRun)
{
    OpenOn(0);
    // A unit other than the default, so the test can see that accepting sets it back to
    // micropascal.
    std::strcpy(view->m_szUnit, kUnitEpsilon);
    window.ValidateAll();
    g_bRunning = 1;
    Accept();
    EXPECT_EQ(g_bRunning, 0);
    EXPECT_EQ(window.InvalidRegion(), platform::Region(window.GetClientRect()));
    EXPECT_STREQ(view->m_szUnit, kUnitMicroPascal);
    // The numbers went out as text and were read back, "0.050000" to 0.05. Accepting without a
    // change must not shift them.
    EXPECT_EQ(view->m_settings.m_dCalibration, 0.05);
    EXPECT_EQ(view->m_settings.m_dDbLow, 20.0);
    EXPECT_EQ(view->m_settings.m_dDbHigh, 80.0);
    EXPECT_EQ(view->m_nPlaySeconds, 2);
}

TEST_F(SetParameter, AcceptTakesTheDialogsValues)
{
    OpenOn(0);
    Accept([](cli::HeadlessDialog& d) {
        d.Type(ctl::kTestName, "Fan");
        d.Type(ctl::kTestNo, "7");
        d.Type(ctl::kPointNo, "9");
        // One new level below the temporary directory, which the path check accepts.
        d.Type(ctl::kDataPath, "fan");
        d.Choose(ctl::kChannel, 4);
        d.Choose(ctl::kColourMode, 5);
        d.Click(ctl::kShowTime);
        d.Click(ctl::kPlayback);
    });
    EXPECT_EQ(view->m_settings.m_strTestName, "Fan");
    EXPECT_EQ(view->m_settings.m_strTestNo, "7");
    EXPECT_EQ(view->m_settings.m_strPointNo, "9");
    EXPECT_EQ(view->m_settings.m_strDataPath, "fan");
    EXPECT_EQ(view->m_settings.m_nChannel, 4);
    EXPECT_EQ(view->m_settings.m_nColorMode, 5);
    EXPECT_EQ(view->m_settings.m_bShowTimeDomain, 1);
    // Playback was on at the start, so a single click on its tick leaves 0.
    EXPECT_EQ(view->m_bPlayback, 0);
}

// --- the three numbers ----------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* calibration;
    const char* from;
    const char* to;
    // The calibration that must arrive in the view after reading and repair. The comparison is
    // exact, since the same decimal gives the same double.
    double expectedCalibration;
    double expectedLow;
    double expectedHigh;
    friend std::ostream& operator<<(std::ostream& out, const NumberCase& c) { return out << c.name; }
};

class NumberTexts : public SetParameter, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTexts, AreReadAsNumbersAndRepaired)
{
    const NumberCase& c = GetParam();
    OpenOn(0);
    Accept([&](cli::HeadlessDialog& d) {
        d.Type(ctl::kCalibration, c.calibration);
        d.Type(ctl::kRangeFrom, c.from);
        d.Type(ctl::kRangeTo, c.to);
    });
    EXPECT_EQ(view->m_settings.m_dCalibration, c.expectedCalibration);
    EXPECT_EQ(view->m_settings.m_dDbLow, c.expectedLow);
    EXPECT_EQ(view->m_settings.m_dDbHigh, c.expectedHigh);
}

// The longest leading number counts and the rest is dropped: "  2.5mv" is 2.5 and "-3e1dB" is -30.
// A text without a number is 0. Calibration 0 becomes 0.05. Equal limits get the upper one moved
// to the lower plus 60, so 20 and 20 give 20 to 80, and "abc" with "xyz" gives 0 to 60. An
// inverted range is not equal and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTexts,
    testing::Values(NumberCase{"EqualRangeIsWidenedBy60", "0.05", "20", "20", 0.05, 20.0, 80.0},
                    NumberCase{"EmptyCalibrationIsTheDefault", "", "20", "80", 0.05, 20.0, 80.0},
                    NumberCase{"ZeroCalibrationIsTheDefault", "0", "20", "80", 0.05, 20.0, 80.0},
                    NumberCase{"NegativeZeroIsZero", "-0.0", "20", "80", 0.05, 20.0, 80.0},
                    NumberCase{"LettersAreZero", "1", "abc", "80", 1.0, 0.0, 80.0},
                    NumberCase{"TwoWordsGiveSixtyAboveZero", "1", "abc", "xyz", 1.0, 0.0, 60.0},
                    NumberCase{"LongestNumericPrefix", "  2.5mv", "-3e1dB", "1e2", 2.5, -30.0, 100.0},
                    NumberCase{"InvertedRangeStays", "1", "80", "20", 1.0, 80.0, 20.0}),
    CaseName<NumberCase>);

// --- the sample rate ---------------------------------------------------------------

TEST_F(SetParameter, RateIndexIsAskedOfTheCardWhichHasTheLastWord)
{
    // The fake card answers with this rate whatever it is asked, so the wish and the answer can be
    // told apart.
    card.adjustedRate = 24900.0;
    OpenOn(0);
    Accept([](cli::HeadlessDialog& d) { d.Choose(ctl::kRate, 2); });
    ASSERT_FALSE(card.ratesAsked.empty());
    EXPECT_EQ(card.ratesAsked.back(), 25000.0);
    EXPECT_EQ(view->m_settings.m_nRateIndex, 2);
    // The card is asked for 25000, the entry at index 2, but both rates in the view take its
    // answer, 24900. The index still names the wish, so index and rate need not agree.
    EXPECT_EQ(view->m_dRequestedRate, 24900.0);
    EXPECT_EQ(view->m_dSampleRate, 24900.0);
}

TEST_F(SetParameter, NoRateSelectedKeepsTheRequestedRate)
{
    OpenOn(0);
    view->m_settings.m_nRateIndex = 9;   // from an edited settings file
    view->m_dRequestedRate = 12345.0;
    const long adjusted = AdjustRateCalls();
    Accept();
    EXPECT_EQ(view->m_settings.m_nRateIndex, -1);
    // The card is asked once even though no rate is selected. The question is the requested rate
    // from before, 12345, and not an entry looked up with -1.
    EXPECT_EQ(AdjustRateCalls(), adjusted + 1);
    EXPECT_EQ(card.ratesAsked.back(), 12345.0);
    EXPECT_EQ(view->m_dSampleRate, 12345.0);
}

// --- the selected channel's gain, coupling and input type ---------------------------

struct GainCase {
    const char* name;
    int caps;
    bool taken;
    friend std::ostream& operator<<(std::ostream& out, const GainCase& c) { return out << c.name; }
};

class GainByCapability : public SetParameter, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainByCapability, TakesTheTableGainOnlyForCardsStartedWithTheTable)
{
    const GainCase& c = GetParam();
    card.gains = {1.0, 2.0, 4.0};
    OpenOn(c.caps);
    // 0.5 is not among the card's gains, so if it is still there afterwards nothing was written.
    view->m_ChannelSetup.m_dGain[3] = 0.5;
    Accept([](cli::HeadlessDialog& d) {
        d.Choose(ctl::kChannel, 3);
        d.Choose(ctl::kGain, 2);
    });
    // The chosen index is kept for all these cards; the capability decides only whether the gain
    // itself goes into the channel table.
    EXPECT_EQ(view->m_settings.m_nGainIndex, 2);
    EXPECT_EQ(view->m_ChannelSetup.m_dGain[3], c.taken ? 4.0 : 0.5);
}

// Codes 1 to 99 are the ones left out, tested at both ends and in the middle; 0 and codes from 100
// take the gain. With index 2 of 1.0, 2.0 and 4.0 the channel then gets 4.0.
INSTANTIATE_TEST_SUITE_P(
    Codes, GainByCapability,
    testing::Values(GainCase{"Zero", 0, true}, GainCase{"One", 1, false}, GainCase{"Fifty", 50, false},
                    GainCase{"NinetyNine", 99, false}, GainCase{"Hundred", 100, true},
                    GainCase{"Coupling800", 800, true}),
    CaseName<GainCase>);

TEST_F(SetParameter, AGainIndexWithoutAnEntryLeavesTheGain)
{
    card.gains = {1.0, 2.0};
    OpenOn(0);
    // The list has two entries, so index 7 selects none and comes back as -1. Capability 0 would
    // otherwise take the table's gain, so the 3.0 that remains shows that the index is checked
    // before the table is read.
    view->m_settings.m_nGainIndex = 7;
    view->m_ChannelSetup.m_dGain[0] = 3.0;
    Accept();
    EXPECT_EQ(view->m_settings.m_nGainIndex, -1);
    EXPECT_EQ(view->m_ChannelSetup.m_dGain[0], 3.0);
}

TEST_F(SetParameter, OnlyTheSelectedChannelsCouplingIsWritten)
{
    OpenOn(800);
    view->m_settings.m_nChannel = 2;
    view->m_ChannelSetup.m_dCoupling[2] = 1.0;
    view->m_ChannelSetup.m_dCoupling[5] = 0.0;
    Accept([](cli::HeadlessDialog& d) {
        d.Click(ctl::kDc);
        d.Choose(ctl::kChannel, 5);
        d.Click(ctl::kAc);
        // Back to channel 2 before accepting. The dialog has by now noted DC for channel 2 and AC
        // for channel 5, but the view takes over the selected channel alone, so channel 5 keeps
        // its 0.0.
        d.Choose(ctl::kChannel, 2);
    });
    EXPECT_EQ(view->m_settings.m_nChannel, 2);
    EXPECT_EQ(view->m_ChannelSetup.m_dCoupling[2], 0.0);
    EXPECT_EQ(view->m_ChannelSetup.m_dCoupling[5], 0.0);
}

TEST_F(SetParameter, CouplingIsLeftAloneWithoutTheCapability)
{
    OpenOn(1600);
    view->m_ChannelSetup.m_dCoupling[0] = 1.0;
    // A 1600 card shows no coupling buttons and neither is checked. Reading that as DC would
    // overwrite the 1.0 here.
    Accept();
    EXPECT_EQ(view->m_ChannelSetup.m_dCoupling[0], 1.0);
}

struct TypeChoice {
    const char* name;
    const char* text;     // chosen when it is an entry, otherwise typed
    // The code expected in channel 0's entry; 2.0 is what was stored before and means that nothing
    // was written.
    double expected;
    friend std::ostream& operator<<(std::ostream& out, const TypeChoice& c) { return out << c.name; }
};

class InputTypeChoice : public SetParameter, public ::testing::WithParamInterface<TypeChoice> {};

TEST_P(InputTypeChoice, WritesTheCodeOfAKnownText)
{
    const TypeChoice& c = GetParam();
    OpenOn(1600);   // the fake card's stored table has 2.0, "电荷", for channel 0
    Accept([&](cli::HeadlessDialog& d) {
        // The search gives a negative index for a text that is not in the list. Such a text is
        // typed, which, unlike a choice, leaves the dialog's channel table alone, so only
        // acceptance can bring it to the view.
        const int entry = d.FindStringExact(ctl::kInputType, c.text);
        if (entry >= 0)
            d.Choose(ctl::kInputType, entry);
        else
            d.Type(ctl::kInputType, c.text);
    });
    EXPECT_EQ(view->m_ChannelSetup.m_dInputType[0], c.expected);
}

// The text decides and not the list: "应变" is no entry on a 1600 card, yet typed in full it is
// written as 4.0. "Piezo" and the lower-case "icp" match no type, so the stored 2.0 stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputTypeChoice,
    testing::Values(TypeChoice{"ChosenIcp", "ICP", 1.0}, TypeChoice{"ChosenVoltage", "电压", 0.0},
                    TypeChoice{"TypedStrain", "应变", 4.0}, TypeChoice{"TypedOther", "Piezo", 2.0},
                    TypeChoice{"CaseMatters", "icp", 2.0}),
    CaseName<TypeChoice>);

// --- playback length -------------------------------------------------------------------

struct LengthCase {
    const char* name;
    int storedSeconds;
    int shownIndex;
    int returnedSeconds;
    friend std::ostream& operator<<(std::ostream& out, const LengthCase& c) { return out << c.name; }
};

class PlaybackLength : public SetParameter, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlaybackLength, OpensAsIndexAndReturnsAsSeconds)
{
    const LengthCase& c = GetParam();
    OpenOn(0);
    view->m_nPlaySeconds = c.storedSeconds;
    // -2 is neither an index nor the -1 of an empty selection, so it would show that the list was
    // not read.
    int shown = -2;
    Accept([&](cli::HeadlessDialog& d) { shown = d.GetCurSel(ctl::kPlayLength); });
    EXPECT_EQ(shown, c.shownIndex);
    EXPECT_EQ(view->m_nPlaySeconds, c.returnedSeconds);
}

// The index is the seconds less one, and one is added on the way back: 5 opens at index 4 and
// returns as 5. Without an entry the index is -1, which returns as 0. So 0 survives, but 21 is not
// kept and becomes 0 too.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PlaybackLength,
    testing::Values(LengthCase{"FiveSeconds", 5, 4, 5}, LengthCase{"OneSecond", 1, 0, 1},
                    LengthCase{"TwentySeconds", 20, 19, 20}, LengthCase{"ZeroHasNoEntry", 0, -1, 0},
                    LengthCase{"TwentyOneHasNoEntry", 21, -1, 0}),
    CaseName<LengthCase>);

TEST_F(SetParameter, AChannelBeyondTheTableTouchesNoEntry)
{
    // With this capability code coupling, input type and gain would all be written for a selected
    // channel, so each of these writes has to be held back.
    OpenOn(12000);
    view->m_settings.m_nChannel = 300;   // from an edited settings file
    const ChannelSetupBlock setup = view->m_ChannelSetup;
    Accept();
    // 300 has no entry in the list and comes back as -1. Used as an index, that would write before
    // the start of the channel tables; the byte comparison shows that the block is unchanged.
    EXPECT_EQ(view->m_settings.m_nChannel, -1);
    EXPECT_EQ(std::memcmp(&setup, &view->m_ChannelSetup, sizeof setup), 0);
}

} // namespace
