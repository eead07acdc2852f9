// The script command "params": "设参数" worked through the dialog as a user
// would, field by field, then "完成" or "撤消".

#include "cli/script/ScriptRunner.h"
#include "host/OwnTexts.h"

#include "resources/ModuleResources.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace {

// Works the dialog inside the test process, with the window of WindowedView, a headless ui and a
// ScriptRunner on top. A test calls Start once, then Run for each script line, and reads the
// outcome from the Result, from error, from out or from the view's dumped state.
class Params : public ::testing::Test, protected WindowedView {
protected:
    // Registration is undone in the destructor, so each test leaves the process-wide list of
    // resource modules as it found it.
    Params()
    {
        platform::RegisterResourceModule(&resources::ModuleResources());
        platform::SetCurrentApp(&host);
    }
    ~Params() override { platform::UnregisterResourceModule(&resources::ModuleResources()); }

    // The window on a card of these capabilities, its data path the
    // current (temporary) directory.
    void Start(int caps = 0)
    {
        // The capabilities are set before Open, so the window is opened on a card that already has
        // them. The view is first used after Open, and the runner, which is given that view, comes
        // last.
        card.caps = caps;
        ui = cli::HeadlessUi(&out);
        Open();
        view->m_settings.m_strDataPath = ".";
        runner = std::make_unique<ScriptRunner>(*view, window, ui, out, host::kEnglish);
        // The lambda looks the runner up at each call, so the pump is connected only once there is
        // a runner to call.
        ui.SetPump([this] { runner->Pump(); });
    }

    ScriptRunner::Result Run(const std::string& line)
    {
        // Emptied first, so that a message found afterwards belongs to this line and not to an
        // earlier one.
        error.clear();
        return runner->Run(line, &error);
    }

    // Reads one value out of the view's dump of name=value lines. The "=" belongs to the prefix
    // searched for, so a name that merely begins another one does not match. A name that is not
    // there gives "(missing)", which an empty value cannot be confused with.
    std::string StateValue(const std::string& name)
    {
        std::ostringstream state;
        view->Dump(state);
        std::istringstream lines(state.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + "=", 0) == 0)
                return line.substr(name.size() + 1);
        return "(missing)";
    }

    std::ostringstream out;
    std::string error;
    // Declared last, so destroyed first: the runner writes to out and must not outlive it.
    std::unique_ptr<ScriptRunner> runner;
};

using Result = ScriptRunner::Result;

TEST_F(Params, AcceptedFieldsReachTheState)
{
    Start();
    // Each field gets a value different from its default, where 20 and 80 are the range and ABC
    // the name.
    ASSERT_EQ(Run("params name=Fan testno=7 pointno=9 path=fan rate=3 channel=4 gain=0 colour=2 "
                  "calibration=0.1 from=10 to=70 time=1 playback=0"),
              Result::Continue)
        << error;
    EXPECT_EQ(StateValue("m_strTestName"), "Fan");
    EXPECT_EQ(StateValue("m_strTestNo"), "7");
    EXPECT_EQ(StateValue("m_strPointNo"), "9");
    EXPECT_EQ(StateValue("m_strDataPath"), "fan");
    // Accepting the dialog also creates the data folder when it is not there yet.
    EXPECT_TRUE(std::filesystem::is_directory("fan"));
    EXPECT_EQ(StateValue("m_nRateIndex"), "3");
    // The field gives an index into the list of rates, and the rate in hertz follows from it:
    // entry 3 is 20000.
    EXPECT_EQ(StateValue("m_dSampleRate"), "20000.000000");
    EXPECT_EQ(StateValue("m_nChannel"), "4");
    EXPECT_EQ(StateValue("m_nColorMode"), "2");
    EXPECT_EQ(StateValue("m_dCalibration"), "0.100000");
    EXPECT_EQ(StateValue("m_dDbLow"), "10.000000");
    EXPECT_EQ(StateValue("m_dDbHigh"), "70.000000");
    EXPECT_EQ(StateValue("m_bShowTimeDomain"), "1");
    EXPECT_EQ(StateValue("m_bPlayback"), "0");
    // An accepted dialog raises no message.
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(Params, CancelPressesUndo)
{
    Start();
    // The fields are still worked one by one, but the dialog ends with the undo button, so the
    // defaults ABC and 20 stand.
    ASSERT_EQ(Run("params cancel name=Other from=33"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_strTestName"), "ABC");
    EXPECT_EQ(StateValue("m_dDbLow"), "20.000000");
}

TEST_F(Params, ARefusedDataPathIsReportedAndTheDialogUndone)
{
    Start();
    // Only the last folder of a path is created. Here its parents are missing, so the dialog
    // refuses with a message and nothing is left on disk. For the script this is no error, as the
    // line did what a user could have done.
    ASSERT_EQ(Run("params name=Other path=no/such/place"), Result::Continue) << error;
    EXPECT_EQ(out.str(), "message: 数据路径设置不对! -> ok\n");
    EXPECT_EQ(StateValue("m_strTestName"), "ABC");
    EXPECT_FALSE(std::filesystem::exists("no"));
    // The dialog was closed properly after the refusal, so the next line opens a new one and is
    // accepted.
    ASSERT_EQ(Run("params name=Next"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_strTestName"), "Next");
}

TEST_F(Params, FieldsAreWorkedInTheOrderGiven)
{
    Start();
    // With playback off the length control is hidden, and a field whose control is hidden cannot
    // be worked.
    EXPECT_EQ(Run("params playback=0 length=4"), Result::Error);
    EXPECT_NE(error.find("length: the control is not shown"), std::string::npos) << error;
    // Switched on first, the same control is there. The state holds one more than the value given:
    // length=4 becomes 5 seconds.
    ASSERT_EQ(Run("params playback=1 length=4"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_nPlaySeconds"), "5");
}

TEST_F(Params, CouplingAndInputTypeOfTheChosenChannel)
{
    // Coupling and input type are shown only on a card that offers them. With the default
    // capabilities of 0 the same fields are errors, as in CouplingNotOffered below.
    Start(12000);
    ASSERT_EQ(Run("params channel=3 coupling=1 inputtype=ICP"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_ChannelSetup.m_dCoupling[3]"), "1.000000");
    EXPECT_EQ(StateValue("m_ChannelSetup.m_dInputType[3]"), "1.000000");
    // No channel is named this time: the line works on channel 3, kept from the line before. The
    // input type is picked by its text, and the state holds its number, 1 for ICP and 4 for 应变.
    ASSERT_EQ(Run("params coupling=0 inputtype=应变"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_ChannelSetup.m_dCoupling[3]"), "0.000000");
    EXPECT_EQ(StateValue("m_ChannelSetup.m_dInputType[3]"), "4.000000");
}

TEST_F(Params, AQuotedValueKeepsItsBlanks)
{
    Start();
    // Blanks part the fields except inside double quotes, where a backslash before a quote makes
    // it part of the value.
    ASSERT_EQ(Run(R"(params path="my data" name="say \"hi\"")"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_strDataPath"), "my data");
    EXPECT_TRUE(std::filesystem::is_directory("my data"));
    EXPECT_EQ(StateValue("m_strTestName"), R"(say "hi")");
}

TEST_F(Params, AnEmptyCalibrationBecomesTheDefault)
{
    Start();
    // A range with no width cannot be drawn, so 20 to 20 is widened to 20 to 80.
    ASSERT_EQ(Run("params calibration=2 from=20 to=20"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_dDbHigh"), "80.000000");
    // Nothing after the equals sign is a valid field with an empty text. It replaces the 2 set
    // before by the default 0.05, rather than leaving it.
    ASSERT_EQ(Run("params calibration="), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_dCalibration"), "0.050000");
}

// Texts that strtod takes for numbers that are not finite are no numbers:
// the calibration becomes the default, the range one that a file holds.
TEST_F(Params, NumbersThatAreNotFiniteAreNoNumbers)
{
    Start();
    // 1e309 is beyond the largest double, about 1.8e308, and so reads as infinity. The low end
    // becomes 0 and the high end 60.
    ASSERT_EQ(Run("params calibration=nan from=-inf to=1e309"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_dCalibration"), "0.050000");
    EXPECT_EQ(StateValue("m_dDbLow"), "0.000000");
    EXPECT_EQ(StateValue("m_dDbHigh"), "60.000000");
    ASSERT_EQ(Run("params calibration=inf"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_dCalibration"), "0.050000");
}

struct BadLine {
    const char* name;
    const char* line;
    const char* message;   // part of the error
    friend std::ostream& operator<<(std::ostream& out, const BadLine& c) { return out << c.name; }
};

// Reuses the fixture above. WithParamInterface is added and not TestWithParam, since that would
// bring in a second ::testing::Test base.
class ParamsErrors : public Params, public ::testing::WithParamInterface<BadLine> {};

// Nothing of the line is applied: either the dialog never opened, or it
// was cancelled at the step that could not be done.
TEST_P(ParamsErrors, AreErrorsThatChangeNothing)
{
    const BadLine& c = GetParam();
    Start();
    EXPECT_EQ(Run(c.line), Result::Error);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(StateValue("m_strTestName"), "ABC");
    // The script is told through the error text alone; no message box is raised on the way.
    EXPECT_TRUE(out.str().empty()) << out.str();
}

// Each line sets the name to X before or at the fault, so a name still ABC shows that earlier,
// valid fields were dropped too. The word cancel counts only directly after params, and anywhere
// else it is taken for a field.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParamsErrors,
    testing::Values(
        BadLine{"UnknownField", "params name=X colour=1 volume=3", "unknown field 'volume'"},
        BadLine{"NoEquals", "params name=X fast", "unknown field 'fast'"},
        BadLine{"CancelNotFirst", "params name=X cancel", "unknown field 'cancel'"},
        BadLine{"IndexNotANumber", "params name=X rate=fast", "rate: expected a number"},
        BadLine{"CheckNotZeroOrOne", "params name=X time=2", "time: expected 0 or 1"},
        BadLine{"OpenQuote", "params name=\"X", "double quote is not closed"},
        BadLine{"NoSuchRate", "params name=X rate=5", "rate: the list has no entry 5"},
        BadLine{"NegativeChannel", "params name=X channel=-1", "channel: the list has no entry -1"},
        BadLine{"CouplingNotOffered", "params name=X coupling=1", "coupling: the control is not shown"},
        BadLine{"InputTypeNotOffered", "params name=X inputtype=ICP", "inputtype: the control is not shown"}),
    [](const testing::TestParamInfo<BadLine>& param) { return std::string(param.param.name); });

TEST_F(Params, LaterDialogsAreCancelledAsBefore)
{
    Start();
    ASSERT_EQ(Run("params name=Fan"), Result::Continue) << error;
    // The values of a params line serve that line alone. A command run later finds none of them
    // waiting, and the name accepted before stays.
    ASSERT_EQ(Run("command 32774"), Result::Continue) << error;
    EXPECT_EQ(StateValue("m_strTestName"), "Fan");
}

} // namespace
