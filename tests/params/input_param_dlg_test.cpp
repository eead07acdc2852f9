// The parameter dialog as a user meets it: what it shows for a card, how it
// keeps each channel's coupling and input type, its data-path check and the
// ways it ends.

#include "params/DialogFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Each case prints under its own name.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param)
{
    // googletest puts this string into the test's full name, so the names within one suite must be
    // unique and hold only letters, digits and underscores.
    return param.param.name;
}

using Action = cli::HeadlessDialog::Action;
using Strings = std::vector<std::string>;

// googletest builds a new fixture object for each test, so the temporary directory, the host, the
// recorded messages and the dialog start afresh each time. Protected inheritance lets the test
// bodies reach them by name.
class ParameterDialog : public ::testing::Test, protected DialogFixture {};

// --- what a card's capability code shows ----------------------------------

struct Visibility {
    const char* name;
    // The capability code as a card reports it; it goes into the dialog before opening, since the
    // controls are shown or hidden by it.
    int caps;
    bool coupling;
    bool inputType;
    // The expected entries in list order. The order matters as well as the texts, because Choose()
    // picks an entry by its index.
    Strings inputTypes;
    friend std::ostream& operator<<(std::ostream& out, const Visibility& c) { return out << c.name; }
};

class CapabilityVisibility : public ::testing::TestWithParam<Visibility>, protected DialogFixture {};

TEST_P(CapabilityVisibility, ShowsTheControlsTheCardOffers)
{
    const Visibility& c = GetParam();
    dialog.m_nCardCaps = c.caps;
    dialog.m_nChannel = 0;
    cli::HeadlessDialog& shown = Open();

    EXPECT_EQ(shown.IsWindowVisible(ctl::kDc), c.coupling);
    EXPECT_EQ(shown.IsWindowVisible(ctl::kAc), c.coupling);
    EXPECT_EQ(shown.IsWindowVisible(ctl::kInputTypeLabel), c.inputType);
    EXPECT_EQ(shown.IsWindowVisible(ctl::kInputType), c.inputType);
    // Compared for hidden lists too: an empty expectation means that nothing was filled in, not
    // merely that the box is out of sight.
    EXPECT_EQ(shown.Entries(ctl::kInputType), c.inputTypes);
    // Coupling that is not offered stays unchosen.
    if (!c.coupling) {
        // The two states are added, so a sum of 0 proves that neither button is checked. Clicking
        // the hidden button must then report Hidden instead of Done, as a user could not have
        // reached it.
        EXPECT_EQ(shown.GetCheck(ctl::kDc) + shown.GetCheck(ctl::kAc), 0);
        EXPECT_EQ(shown.Click(ctl::kAc), Action::Hidden);
    }
}

// 799 and 800 stand on either side of the point where coupling appears. Above it the code is no
// simple scale: 1600, 3200 and 12800 offer input types without coupling, 12000 offers both, and
// 12800 lists fewer types than the smaller 12000.
INSTANTIATE_TEST_SUITE_P(
    Codes, CapabilityVisibility,
    testing::Values(Visibility{"Zero", 0, false, false, {}},
                    Visibility{"JustBelow800", 799, false, false, {}},
                    Visibility{"Coupling800", 800, true, false, {}},
                    Visibility{"Icp1600", 1600, false, true, {"电压", "ICP"}},
                    Visibility{"OnlyVoltage12800", 12800, false, true, {"电压"}},
                    Visibility{"Charge3200", 3200, false, true, {"电压", "电荷"}},
                    Visibility{"Everything12000", 12000, true, true, {"电压", "ICP", "电荷", "应变"}}),
    CaseName<Visibility>);

// --- coupling per channel ---------------------------------------------------

TEST_F(ParameterDialog, KeepsEachChannelsCouplingWhileOpen)
{
    dialog.m_nCardCaps = 800;
    // The two channels start with opposite coupling, so a dialog that showed one channel's setting
    // for the other would fail at the first switch.
    dialog.m_ChannelSetup.m_dCoupling[3] = 1.0;
    dialog.m_ChannelSetup.m_dCoupling[5] = 0.0;
    dialog.m_nChannel = 3;
    cli::HeadlessDialog& shown = Open();
    EXPECT_EQ(shown.GetCheck(ctl::kAc), 1) << "channel 3 opens on AC";
    EXPECT_EQ(shown.GetCheck(ctl::kDc), 0);

    // Choose() takes the zero-based index of the entry, and that is also the index into the
    // channel tables. The list's text is one higher: index 7 shows as "8".
    ASSERT_EQ(shown.Choose(ctl::kChannel, 5), Action::Done);
    EXPECT_EQ(shown.GetCheck(ctl::kDc), 1) << "channel 5 is DC";
    EXPECT_EQ(shown.GetCheck(ctl::kAc), 0);

    // Channel 5 goes from DC to AC, then the test leaves it and comes back. The visit to channel 3
    // in between forces the buttons to be set anew from the table, so the last check reads a
    // stored value and not a button left as it was.
    ASSERT_EQ(shown.Click(ctl::kAc), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kChannel, 3), Action::Done);
    EXPECT_EQ(shown.GetCheck(ctl::kAc), 1);
    ASSERT_EQ(shown.Choose(ctl::kChannel, 5), Action::Done);
    EXPECT_EQ(shown.GetCheck(ctl::kAc), 1) << "channel 5 was set to AC";
    EXPECT_EQ(shown.GetCheck(ctl::kDc), 0);
    // The click is already in the dialog's own table, as 1.0, although the dialog has not been
    // accepted. Channel 3 keeps its entry although it was selected before and after.
    EXPECT_EQ(dialog.m_ChannelSetup.m_dCoupling[5], 1.0);
    EXPECT_EQ(dialog.m_ChannelSetup.m_dCoupling[3], 1.0);
}

TEST_F(ParameterDialog, AnyNonzeroCouplingEntryIsAc)
{
    dialog.m_nCardCaps = 800;
    // 0.25 would become 0, and so DC, if it were cut to a whole number first. Coupling is a test
    // against zero, unlike the input type, whose entry is turned into a whole code.
    dialog.m_ChannelSetup.m_dCoupling[0] = 0.25;
    dialog.m_nChannel = 0;
    EXPECT_EQ(Open().GetCheck(ctl::kAc), 1);
    EXPECT_EQ(dialog.m_nCoupling, 1);
}

// --- input type per channel -------------------------------------------------

struct TypeCase {
    const char* name;
    double entry;          // the channel table's input type
    const char* selected;  // nullptr: nothing selected, the text kept
    friend std::ostream& operator<<(std::ostream& out, const TypeCase& c) { return out << c.name; }
};

class InputTypeAtOpening : public ::testing::TestWithParam<TypeCase>, protected DialogFixture {};

TEST_P(InputTypeAtOpening, SelectsTheTypeOfTheTruncatedCode)
{
    const TypeCase& c = GetParam();
    dialog.m_nCardCaps = 12000;
    dialog.m_ChannelSetup.m_dInputType[2] = c.entry;
    dialog.m_nChannel = 2;
    cli::HeadlessDialog& shown = Open();
    if (c.selected) {
        EXPECT_EQ(shown.GetText(ctl::kInputType), c.selected);
        // The text and the selection are checked apart, because this box can hold a text without
        // having any entry selected.
        EXPECT_EQ(shown.GetCurSel(ctl::kInputType), shown.FindStringExact(ctl::kInputType, c.selected));
    } else {
        // -1 means no selection. At opening there is no earlier channel whose text could be kept,
        // so both the box and the member are empty.
        EXPECT_EQ(shown.GetCurSel(ctl::kInputType), -1);
        EXPECT_EQ(shown.GetText(ctl::kInputType), "");
        EXPECT_EQ(dialog.m_strInputType, "");
    }
}

// The conversion is neither plain truncation, which would make 0.95 a 0, nor rounding, which would
// make 1.89 a 2. Adding a little before cutting fits both: with 0.1 they become 1.05 and 1.99, and
// each is cut to 1. Cutting goes toward zero, so -0.5 is still 0, voltage, while -1.2 gives -1,
// which has no type. Code 3 has none either, though 2 and 4 do.
INSTANTIATE_TEST_SUITE_P(
    Entries, InputTypeAtOpening,
    testing::Values(TypeCase{"Voltage", 0.0, "电压"}, TypeCase{"Icp", 1.0, "ICP"},
                    TypeCase{"Charge", 2.0, "电荷"}, TypeCase{"Strain", 4.0, "应变"},
                    TypeCase{"AlmostOneIsIcp", 0.95, "ICP"}, TypeCase{"OnePointEightIsIcp", 1.89, "ICP"},
                    TypeCase{"SmallNegativeIsVoltage", -0.5, "电压"},
                    TypeCase{"ThreeIsNone", 3.0, nullptr}, TypeCase{"FiveIsNone", 5.0, nullptr},
                    TypeCase{"MinusOneIsNone", -1.2, nullptr}),
    CaseName<TypeCase>);

TEST_F(ParameterDialog, AnUnknownTypeKeepsThePreviousChannelsText)
{
    dialog.m_nCardCaps = 1600;
    dialog.m_ChannelSetup.m_dInputType[0] = 1.0;
    // 3.0 is a code without a type, so switching to channel 1 finds nothing to select.
    dialog.m_ChannelSetup.m_dInputType[1] = 3.0;
    dialog.m_nChannel = 0;
    cli::HeadlessDialog& shown = Open();
    ASSERT_EQ(shown.Choose(ctl::kChannel, 1), Action::Done);
    EXPECT_EQ(shown.GetText(ctl::kInputType), "ICP");
    EXPECT_EQ(dialog.m_strInputType, "ICP");
    // The box says "ICP" while the table still says 3.0, so the shown text is no proof of the
    // channel's entry. Writing the text back on a mere channel change would turn this 3.0 into
    // 1.0.
    EXPECT_EQ(dialog.m_ChannelSetup.m_dInputType[1], 3.0) << "looking changes nothing";
}

TEST_F(ParameterDialog, AChosenTypeComesBackWithItsChannel)
{
    dialog.m_nCardCaps = 1600;
    dialog.m_nChannel = 0;
    cli::HeadlessDialog& shown = Open();
    // Channel 0 was not set by the test: an entry of 0 reads as voltage, the first of the two
    // types that a 1600 card offers.
    ASSERT_EQ(shown.GetText(ctl::kInputType), "电压");
    // Entry 1 of the 1600 list is "ICP", whose code is 1.0 as well. The choice goes into the
    // dialog's table at once, before any button ends the dialog.
    ASSERT_EQ(shown.Choose(ctl::kInputType, 1), Action::Done);
    EXPECT_EQ(dialog.m_ChannelSetup.m_dInputType[0], 1.0);

    // Channel 6 still has voltage, which shows that the choice was stored for channel 0 alone. It
    // also changes the box, so that "ICP" has to be read back from the table on return.
    ASSERT_EQ(shown.Choose(ctl::kChannel, 6), Action::Done);
    EXPECT_EQ(shown.GetText(ctl::kInputType), "电压");
    ASSERT_EQ(shown.Choose(ctl::kChannel, 0), Action::Done);
    EXPECT_EQ(shown.GetText(ctl::kInputType), "ICP");
    EXPECT_EQ(shown.GetCurSel(ctl::kInputType), 1);
}

TEST_F(ParameterDialog, ATypedTypeChangesNoChannel)
{
    dialog.m_nCardCaps = 1600;
    dialog.m_nChannel = 0;
    cli::HeadlessDialog& shown = Open();
    // Typing, unlike choosing an entry, stores nothing in the channel table. The text lives in the
    // box until a channel with a known type replaces it, here channel 1 and then channel 0, both
    // voltage.
    ASSERT_EQ(shown.Type(ctl::kInputType, "Piezo"), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kChannel, 1), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kChannel, 0), Action::Done);
    EXPECT_EQ(shown.GetText(ctl::kInputType), "电压");
    EXPECT_EQ(dialog.m_ChannelSetup.m_dInputType[0], 0.0);
}

// --- the data path of "完成" -------------------------------------------------

struct PathCase {
    const char* name;
    const char* path;   // relative to the current directory
    // Whether "完成" closes the dialog. Where it does, the folder must exist afterwards, whether or
    // not it did before.
    bool accepted;
    friend std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }
};

class DataPathCheck : public ::testing::TestWithParam<PathCase>, protected DialogFixture {};

TEST_P(DataPathCheck, AcceptsAnExistingOrOneNewDirectory)
{
    const PathCase& c = GetParam();
    std::filesystem::create_directory("records");
    std::ofstream("plain.txt") << "not a folder";
    // The members start with a valid path, so a refusal can be told from an acceptance by what is
    // left in m_strDataPath.
    dialog.m_strDataPath = "records";
    cli::HeadlessDialog& shown = Open();
    ASSERT_EQ(shown.Type(ctl::kTestName, "Fan"), Action::Done);
    ASSERT_EQ(shown.Type(ctl::kDataPath, c.path), Action::Done);
    // Done says only that the click was carried out. A refused path gives Done too, so whether the
    // dialog closed is asked separately with Ended().
    ASSERT_EQ(shown.Click(ctl::kFinish), Action::Done);

    if (c.accepted) {
        EXPECT_TRUE(shown.Ended());
        EXPECT_EQ(shown.Result(), platform::kIdOk);
        // For "records/fan" the test made only "records", so the last level must have been created
        // by accepting the dialog.
        EXPECT_TRUE(std::filesystem::is_directory(c.path));
        EXPECT_EQ(dialog.m_strDataPath, c.path);
        EXPECT_EQ(dialog.m_strTestName, "Fan");
        EXPECT_TRUE(ui.Messages().empty());
        return;
    }
    // A refusal leaves the dialog open, shows one message and puts the focus in the path field,
    // ready for correction. The texts typed so far stay in the controls and do not reach the
    // members.
    EXPECT_FALSE(shown.Ended());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages().front().text, "数据路径设置不对!");
    EXPECT_EQ(ui.Messages().front().buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(shown.Focus(), ctl::kDataPath);
    EXPECT_EQ(dialog.m_strDataPath, "records") << "the members keep their values";

    // After a refusal the dialog still works and can be left without a valid path.
    ASSERT_EQ(shown.Click(ctl::kUndo), Action::Done);
    EXPECT_EQ(shown.Result(), platform::kIdCancel);
}

// The limit is one missing level: "records/fan" has its parent, while "records/fan/blade" would
// need two new folders. "plain.txt" exists but is a file, so existence alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Paths, DataPathCheck,
    testing::Values(PathCase{"Existing", "records", true},
                    PathCase{"OneNewLevel", "records/fan", true},
                    PathCase{"TwoNewLevels", "records/fan/blade", false},
                    PathCase{"Empty", "", false},
                    PathCase{"AFileOfThatName", "plain.txt", false}),
    CaseName<PathCase>);

// --- ending the dialog --------------------------------------------------------

TEST_F(ParameterDialog, EnterAcceptsWithoutTheDataPathCheck)
{
    dialog.m_strDataPath = "no/such/place";
    cli::HeadlessDialog& shown = Open();
    // Typing moves the focus away from "完成", where it stands at opening. Enter then accepts the
    // dialog directly instead of pressing that button, and so passes by the path check.
    ASSERT_EQ(shown.Type(ctl::kTestName, "Pump"), Action::Done);
    ASSERT_EQ(shown.PressEnter(), Action::Done);
    EXPECT_EQ(shown.Result(), platform::kIdOk);
    EXPECT_EQ(dialog.m_strTestName, "Pump");
    EXPECT_TRUE(ui.Messages().empty());
    // No folder is created on this way either: the path is taken over as it stands, and whoever
    // uses it later must expect that it may not exist.
    EXPECT_FALSE(std::filesystem::exists("no"));
}

TEST_F(ParameterDialog, OpensWithTheFocusOnFinishSoEnterChecksThePath)
{
    dialog.m_strDataPath = "no/such/place";
    cli::HeadlessDialog& shown = Open();
    EXPECT_EQ(shown.Focus(), ctl::kFinish);
    // Nothing was typed, so "完成" still has the focus and Enter presses it. The same path that
    // passes in the test above is refused here, with one message.
    ASSERT_EQ(shown.PressEnter(), Action::Done);
    EXPECT_FALSE(shown.Ended());
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(ParameterDialog, EscapeAndUndoCancelKeepingTheMembers)
{
    dialog.m_strTestName = "ABC";
    cli::HeadlessDialog& shown = Open();
    ASSERT_EQ(shown.Type(ctl::kTestName, "Changed"), Action::Done);
    // The typed name is only in the control until the dialog is accepted, so cancelling has
    // nothing to undo and the member is still "ABC".
    ASSERT_EQ(shown.PressEscape(), Action::Done);
    EXPECT_EQ(shown.Result(), platform::kIdCancel);
    EXPECT_EQ(dialog.m_strTestName, "ABC");
}

// --- playback length -----------------------------------------------------------

TEST_F(ParameterDialog, PlaybackLengthFollowsTheTick)
{
    dialog.m_bPlayback = 0;
    cli::HeadlessDialog& shown = Open();
    EXPECT_FALSE(shown.IsWindowVisible(ctl::kPlayLength));
    EXPECT_FALSE(shown.IsWindowVisible(ctl::kPlayLengthLabel));

    ASSERT_EQ(shown.Click(ctl::kPlayback), Action::Done);
    EXPECT_TRUE(shown.IsWindowVisible(ctl::kPlayLength));
    EXPECT_TRUE(shown.IsWindowVisible(ctl::kPlayLengthLabel));
    // The tick reaches its member at the click itself, since the visibility of the length controls
    // depends on it. Text fields wait for acceptance.
    EXPECT_EQ(dialog.m_bPlayback, 1);

    ASSERT_EQ(shown.Click(ctl::kPlayback), Action::Done);
    EXPECT_FALSE(shown.IsWindowVisible(ctl::kPlayLength));
    EXPECT_FALSE(shown.IsWindowVisible(ctl::kPlayLengthLabel));
}

TEST_F(ParameterDialog, PlaybackOnShowsTheLengthAtOpening)
{
    dialog.m_bPlayback = 1;
    // The member is an index, and its entry is one higher: index 4 shows "5".
    dialog.m_nPlayLenIndex = 4;
    cli::HeadlessDialog& shown = Open();
    EXPECT_TRUE(shown.IsWindowVisible(ctl::kPlayLength));
    EXPECT_EQ(shown.GetText(ctl::kPlayLength), "5");
}

// --- the gain list --------------------------------------------------------------

TEST_F(ParameterDialog, GainListIsTheViewsTableWithOneDecimal)
{
    const double gains[] = {1.0, 2.5, 10.0, 0.25, 99.0};
    std::copy(std::begin(gains), std::end(gains), dialog.m_dGainTable);
    // The table holds five values but the count is 4, so 99.0 must not appear: the count bounds
    // the list, not the contents of the table. 0.25 lies exactly between two one-decimal texts and
    // is expected as "0.2", the even digit, as printf rounds it.
    dialog.m_nGainCount = 4;
    dialog.m_nGainIndex = 2;
    cli::HeadlessDialog& shown = Open();
    EXPECT_EQ(shown.Entries(ctl::kGain), (Strings{"1.0", "2.5", "10.0", "0.2"}));
    EXPECT_EQ(shown.GetCurSel(ctl::kGain), 2);
}

TEST_F(ParameterDialog, GainIndexBeyondTheListSelectsNothing)
{
    dialog.m_dGainTable[0] = 1.0;
    dialog.m_nGainCount = 1;
    dialog.m_nGainIndex = 3;
    // The current directory exists, so the path check lets "完成" through and the test reaches the
    // values handed back.
    dialog.m_strDataPath = ".";
    cli::HeadlessDialog& shown = Open();
    EXPECT_EQ(shown.GetCount(ctl::kGain), 1);
    EXPECT_EQ(shown.GetCurSel(ctl::kGain), -1);
    ASSERT_EQ(shown.Click(ctl::kFinish), Action::Done);
    // The index 3 it was given is lost: an empty selection comes back as -1. Code that reads the
    // member after acceptance must check for it before indexing a table.
    EXPECT_EQ(dialog.m_nGainIndex, -1);
}

// --- every member reaches its own control and comes back -------------------------

TEST_F(ParameterDialog, EachMemberShowsInItsControl)
{
    // Each text field gets a text of its own, so two fields bound to each other's members would
    // show at once.
    dialog.m_strTestName = "Name";
    dialog.m_strTestNo = "TestNo";
    dialog.m_strPointNo = "PointNo";
    dialog.m_strDataPath = ".";
    dialog.m_strCalibration = "0.050000";
    dialog.m_strRangeFrom = "20.000000";
    dialog.m_strRangeTo = "80.000000";
    dialog.m_nRateIndex = 3;
    dialog.m_nChannel = 7;
    dialog.m_nColorMode = 6;
    dialog.m_bShowTime = 1;
    dialog.m_bPlayback = 1;
    dialog.m_nPlayLenIndex = 19;
    cli::HeadlessDialog& shown = Open();

    EXPECT_EQ(shown.GetText(ctl::kTestName), "Name");
    EXPECT_EQ(shown.GetText(ctl::kTestNo), "TestNo");
    EXPECT_EQ(shown.GetText(ctl::kPointNo), "PointNo");
    EXPECT_EQ(shown.GetText(ctl::kDataPath), ".");
    EXPECT_EQ(shown.GetText(ctl::kCalibration), "0.050000");
    EXPECT_EQ(shown.GetText(ctl::kRangeFrom), "20.000000");
    EXPECT_EQ(shown.GetText(ctl::kRangeTo), "80.000000");
    // The lists show the entry and not the index: rate index 3 is "20000", channel index 7 is "8"
    // and length index 19 is "20".
    EXPECT_EQ(shown.GetText(ctl::kRate), "20000");
    EXPECT_EQ(shown.GetText(ctl::kChannel), "8");
    EXPECT_EQ(shown.GetText(ctl::kColourMode), "白_黄_绿_黑");
    EXPECT_EQ(shown.GetCheck(ctl::kShowTime), 1);
    EXPECT_EQ(shown.GetCheck(ctl::kPlayback), 1);
    EXPECT_EQ(shown.GetText(ctl::kPlayLength), "20");

    ASSERT_EQ(shown.Type(ctl::kTestNo, "8"), Action::Done);
    ASSERT_EQ(shown.Type(ctl::kPointNo, "9"), Action::Done);
    ASSERT_EQ(shown.Type(ctl::kRangeTo, "90"), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kRate, 4), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kColourMode, 1), Action::Done);
    // The box was ticked at opening, so this one click clears it and the member must come back as
    // 0.
    ASSERT_EQ(shown.Click(ctl::kShowTime), Action::Done);
    ASSERT_EQ(shown.Choose(ctl::kPlayLength, 0), Action::Done);
    ASSERT_EQ(shown.Click(ctl::kFinish), Action::Done);
    EXPECT_EQ(dialog.m_strTestNo, "8");
    EXPECT_EQ(dialog.m_strPointNo, "9");
    EXPECT_EQ(dialog.m_strRangeTo, "90");
    EXPECT_EQ(dialog.m_nRateIndex, 4);
    EXPECT_EQ(dialog.m_nColorMode, 1);
    EXPECT_EQ(dialog.m_bShowTime, 0);
    EXPECT_EQ(dialog.m_nPlayLenIndex, 0);
    // The channel was not touched among all these changes, and an untouched list must hand back
    // the index it was given.
    EXPECT_EQ(dialog.m_nChannel, 7);
}

// --- texts that the settings file cannot hold ---------------------------------

struct GbkCase {
    const char* name;
    int control;
    const char* text;
    // Both ways out are covered because this check, unlike the one of the data path, also holds
    // for Enter.
    bool byEnter;   // else "完成"
    // The field's name as the message begins with it; it tells the user which text to change.
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const GbkCase& c) { return out << c.name; }
};

class TextOutsideGbk : public ::testing::TestWithParam<GbkCase>, protected DialogFixture {};

TEST_P(TextOutsideGbk, IsRefusedNamingTheField)
{
    const GbkCase& c = GetParam();
    // A valid path to begin with, so a refusal can come from the characters alone.
    dialog.m_strDataPath = ".";
    cli::HeadlessDialog& shown = Open();
    ASSERT_EQ(shown.Type(c.control, c.text), Action::Done);
    ASSERT_EQ(c.byEnter ? shown.PressEnter() : shown.Click(ctl::kFinish), Action::Done);
    EXPECT_FALSE(shown.Ended());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              std::string(c.label) + "中有 GBK 编码以外的字符，不能存入 pel.dat，请换用别的字符！");
    EXPECT_EQ(shown.Focus(), c.control);

    // GBK text of the same field goes through.
    ASSERT_EQ(shown.Type(c.control, "风机"), Action::Done);
    // Typing a good text is enough to recover. In the data path case "风机" names one new folder
    // below the current one, which the path check accepts too. The message count stays at 1, so
    // the second attempt raised nothing.
    ASSERT_EQ(shown.Click(ctl::kFinish), Action::Done);
    EXPECT_TRUE(shown.Ended());
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// The escapes are UTF-8 bytes, four for the emoji and three for the Thai letter, neither of which
// GBK can hold. The data path case would pass as one new folder, so its message shows that the
// characters are refused in their own right.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextOutsideGbk,
    testing::Values(GbkCase{"TestNameWithAnEmoji", ctl::kTestName, "Fan\xF0\x9F\x98\x80", false, "文件名"},
                    GbkCase{"TestNumberInThai", ctl::kTestNo, "\xE0\xB8\x81", false, "试验号"},
                    GbkCase{"PointNumberByEnter", ctl::kPointNo, "\xF0\x9F\x98\x80", true, "测点号"},
                    GbkCase{"DataPath", ctl::kDataPath, "data\xF0\x9F\x98\x80", false, "数据路径"}),
    CaseName<GbkCase>);

} // namespace
