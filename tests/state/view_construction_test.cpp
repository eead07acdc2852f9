/*
 * Constructs the view against a fake card and kit and checks what the constructor and destructor
 * leave behind. Inputs go on the host, card or kit before MakeView, which hands over the devices
 * and constructs at once, so a later setting comes too late for the constructor. Results are read
 * from the view's members, or from the call lists of the fakes when the question is which
 * operation ran and in what order.
 */
#include "view/PELView.h"

#include "cli/headless/HeadlessUi.h"
#include "support/HostedView.h"
#include "support/MatrixCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using drivers::CardOp;

// Each test gets a new fixture object, so a changed card, kit or host setting does not carry over
// to the next test.
class ViewConstruction : public ::testing::Test, protected HostedView<> {};

TEST_F(ViewConstruction, FreshViewHasTheDefaults)
{
    host.Context().colors[0] = 0x112233;
    host.Context().hostDir = "/srv/pictures";
    auto view = MakeView();

    EXPECT_EQ(view->m_bPlayback, 1);
    EXPECT_EQ(view->m_nPlaySeconds, 2);
    EXPECT_STREQ(view->m_szUnit, "\xA6\xCC" "Pa");
    EXPECT_EQ(view->m_nDataState, DATA_NONE);
    EXPECT_EQ(view->m_nHop, 1024);
    EXPECT_EQ(view->m_nBlockIndex, 0);
    EXPECT_EQ(view->m_nCursorCol, 250);
    EXPECT_EQ(view->m_nCursorLine, 203);
    EXPECT_EQ(view->m_nCardType, 123);
    EXPECT_EQ(view->m_clrBk, 0x112233u);
    EXPECT_EQ(view->m_strHostDir, "/srv/pictures");
    // Not a constant of the view: 5000 is the input range the fake card reports by default.
    EXPECT_EQ(view->m_nTraceRangeMv, 5000);
    // The fake leaves the rate alone while adjustedRate is 0, so both rates show the view's own
    // default.
    EXPECT_DOUBLE_EQ(view->m_dSampleRate, 50000.0);
    EXPECT_DOUBLE_EQ(view->m_dRequestedRate, 50000.0);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dDbLow, 20.0);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dDbHigh, 80.0);
    EXPECT_DOUBLE_EQ(view->m_settings.m_dCalibration, 0.05);
    EXPECT_EQ(view->m_settings.m_strTestName, "ABC");
    EXPECT_EQ(view->m_settings.m_strTestNo, "1");
    EXPECT_EQ(view->m_settings.m_strPointNo, "1");
    EXPECT_EQ(view->m_settings.m_nColorMode, 0);
    EXPECT_EQ(view->m_settings.m_bShowTimeDomain, 0);
    EXPECT_EQ(g_bRunning.load(), 0);
    ASSERT_NE(view->m_pMemDC, nullptr);
    EXPECT_FALSE(view->m_pMemDC->HasDevice());
}

TEST_F(ViewConstruction, MatrixIsClearedToTheFloor)
{
    auto view = MakeView();
    const std::span<const double> cells = MatrixCells(view->m_dSpectrogram);
    // 500 * 407 + 1 = 203501 cells, as far as Clear reaches; the other 2034 spare cells are left
    // out of the check.
    EXPECT_TRUE(std::all_of(cells.begin(), cells.begin() + 203501, [](double v) { return v == -100.0; }));
    EXPECT_TRUE(std::all_of(view->m_dSamples.All().begin(), view->m_dSamples.All().end(),
                            [](double v) { return v == 0.0; }));
    EXPECT_TRUE(std::all_of(view->m_dColMax, view->m_dColMax + 521, [](double v) { return v == 0.0; }));
}

TEST_F(ViewConstruction, TheDriverAdjustsTheRateInUse)
{
    // A rate the view would not pick itself, so finding it in both members shows that the driver's
    // answer replaced the request.
    card.adjustedRate = 50251.256;
    auto view = MakeView();
    EXPECT_DOUBLE_EQ(view->m_dRequestedRate, 50251.256);
    EXPECT_DOUBLE_EQ(view->m_dSampleRate, 50251.256);
}

TEST_F(ViewConstruction, TheCardDescriptionFillsTheMembers)
{
    card.gains = {1, 2, 4, 8, 16};
    card.inputRangeMv = 140;
    auto view = MakeView();
    EXPECT_EQ(view->m_nGainCount, 5);
    EXPECT_DOUBLE_EQ(view->m_dGainTable[4], 16.0);
    EXPECT_EQ(view->m_nInputRangeMv, 140);
    // The trace range follows the card's input range, here 140 instead of 5000.
    EXPECT_EQ(view->m_nTraceRangeMv, 140);
    EXPECT_DOUBLE_EQ(view->m_dMaxSampleRate, 100000.0);
}

// Channel table: read at construction and stored at destruction only for
// what the card offers, and only when the settings file could be written.
struct ChannelTableCase {
    // Written as 200 times a set of bits: 4 goes with the coupling, 8 or 0x20 with the input
    // types, 3 with neither. 50 is less than one 200 and brings nothing.
    int caps;
    std::vector<CardOp> loads;
    std::vector<CardOp> stores;
};

class ChannelTable : public ViewConstruction, public ::testing::WithParamInterface<ChannelTableCase> {};

TEST_P(ChannelTable, FollowsTheCapabilities)
{
    const ChannelTableCase& c = GetParam();
    card.caps = c.caps;
    auto view = MakeView();
    std::vector<CardOp> loads;
    // Construction calls other card operations too, so only the two loads are kept. The comparison
    // is ordered: coupling comes before input types.
    for (CardOp op : card.calls)
        if (op == CardOp::LoadCoupling || op == CardOp::LoadInputTypes)
            loads.push_back(op);
    EXPECT_EQ(loads, c.loads);

    // Drops the calls of the construction, so that what follows comes from the destructor alone.
    card.calls.clear();
    view.reset();
    std::vector<CardOp> stores;
    for (CardOp op : card.calls)
        if (op == CardOp::StoreCoupling || op == CardOp::StoreInputTypes)
            stores.push_back(op);
    EXPECT_EQ(stores, c.stores);
}

INSTANTIATE_TEST_SUITE_P(Caps, ChannelTable,
                         ::testing::Values(ChannelTableCase{0, {}, {}},
                                           ChannelTableCase{50, {}, {}},
                                           ChannelTableCase{200 * 4, {CardOp::LoadCoupling}, {CardOp::StoreCoupling}},
                                           ChannelTableCase{200 * 8, {CardOp::LoadInputTypes}, {CardOp::StoreInputTypes}},
                                           ChannelTableCase{200 * (4 | 0x20),
                                                            {CardOp::LoadCoupling, CardOp::LoadInputTypes},
                                                            {CardOp::StoreCoupling, CardOp::StoreInputTypes}},
                                           ChannelTableCase{200 * 3, {}, {}}));

TEST_F(ViewConstruction, AnUnwritableSettingsFileKeepsTheStoredChannelTable)
{
    // Both halves of the table are offered, so a writable file would lead to two stores.
    card.caps = 200 * (4 | 8);
    auto view = MakeView();
    // Made after the construction, so that only the destructor meets the blocked name.
    std::filesystem::create_directory("pel.dat");   // cannot be opened for writing
    card.calls.clear();
    view.reset();
    EXPECT_TRUE(card.calls.empty());
}

struct KitCase {
    int device;
    int accessMode;
    bool alreadyOpen;
    // The numbers FakeKit records: 19 asks whether the kit is open, 1 opens it, 21 turns direct
    // access on.
    std::vector<int> calls;
};

class KitOpening : public ViewConstruction, public ::testing::WithParamInterface<KitCase> {};

TEST_P(KitOpening, OnlyTheDirectWayToTheAdCardOpensTheKit)
{
    const KitCase& c = GetParam();
    host.Context().deviceCode = c.device;
    host.Context().accessMode = c.accessMode;
    kit.open = c.alreadyOpen;
    auto view = MakeView();
    EXPECT_EQ(kit.calls, c.calls);
}

// Only 653 with access mode 0 and a closed kit goes past the question 19; each other row changes
// one of these and stops there.
INSTANTIATE_TEST_SUITE_P(Devices, KitOpening,
                         ::testing::Values(KitCase{653, 0, false, {19, 1, 21}},
                                           KitCase{653, 0, true, {19}},
                                           KitCase{653, 1, false, {19}},
                                           KitCase{800, 0, false, {19}},
                                           KitCase{123, 0, false, {19}}));

TEST_F(ViewConstruction, StatusBarNamesTheAnalysis)
{
    cli::HeadlessUi ui;
    host.SetUi(&ui);
    auto view = MakeView();
    EXPECT_EQ(ui.StatusPaneText(1), "语图分析");
    // The host outlives the local ui, so its pointer is taken back before ui goes out of scope.
    host.SetUi(nullptr);
}

} // namespace
