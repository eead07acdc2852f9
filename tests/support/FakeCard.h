/*
 * Fakes for the card driver and the hardware kit that answer at once from public fields and log
 * calls for a test to compare. A test sets the fields before the view is made and reads the lists
 * afterwards. No samples are ever delivered: acquisition does not start and a block read reports a
 * card fault. Not every operation is logged, so an empty list says nothing about acquisition,
 * speaker, record conversion or port access.
 */
#pragma once

#include "drivers/CardDriver.h"

#include <algorithm>
#include <iterator>
#include <vector>

// A card driver that describes a card as told, keeps the rate it is given
// and records which operations were called, for tests of the module.
class FakeCard : public drivers::CardDriver {
public:
    int caps = 0;
    int inputRangeMv = 5000;
    // At most 20 entries, since QueryCard copies them all into an array of 20.
    std::vector<double> gains{1.0};
    double adjustedRate = 0.0;   // 0: keep the rate asked for
    std::vector<drivers::CardOp> calls;   // in call order
    std::vector<double> ratesAsked;       // the rate handed to each AdjustRate
    // Starts zeroed. The loads do not read it, so a stored table does not come back through them.
    ChannelSetupBlock stored{};  // the table as stored by 46 and 48

    int QueryCard(int, int* info1, double g[20], int* count, int* info2, int* info3, int* c,
                  double* maxRate, double* info4, int* range) override
    {
        calls.push_back(drivers::CardOp::QueryCard);
        *info1 = 1;
        for (std::size_t i = 0; i < gains.size(); ++i)
            g[i] = gains[i];
        *count = static_cast<int>(gains.size());
        *info2 = 2;
        *info3 = 3;
        *c = caps;
        *maxRate = 100000.0;
        *info4 = 4.0;
        *range = inputRangeMv;
        return 1;
    }
    int LoadCoupling(ChannelSetupBlock* s) override
    {
        calls.push_back(drivers::CardOp::LoadCoupling);
        // Only the first entry is written; the others keep what the caller had.
        s->m_dCoupling[0] = 1.0;
        return 1;
    }
    int LoadInputTypes(ChannelSetupBlock* s) override
    {
        calls.push_back(drivers::CardOp::LoadInputTypes);
        s->m_dInputType[0] = 2.0;
        return 1;
    }
    int StoreCoupling(const ChannelSetupBlock* s) override
    {
        calls.push_back(drivers::CardOp::StoreCoupling);
        // Copies the coupling alone, so input types stored earlier stay in place, and the other
        // way round in StoreInputTypes.
        std::copy(std::begin(s->m_dCoupling), std::end(s->m_dCoupling), stored.m_dCoupling);
        return 1;
    }
    int StoreInputTypes(const ChannelSetupBlock* s) override
    {
        calls.push_back(drivers::CardOp::StoreInputTypes);
        std::copy(std::begin(s->m_dInputType), std::end(s->m_dInputType), stored.m_dInputType);
        return 1;
    }
    int AdjustRate(int, double asked, int* clock, double* rate, int) override
    {
        calls.push_back(drivers::CardOp::AdjustRate);
        ratesAsked.push_back(asked);
        *clock = 40;
        // At 0 the caller's rate is not touched, so whatever it held before the call stays in use.
        // With 50251.256 that value replaces it.
        if (adjustedRate != 0.0)
            *rate = adjustedRate;
        return 1;
    }
    // 0 here, where the other operations return 1: the acquisition has not started.
    int StartAcquisition(int*, int, int, int, std::int16_t, int) override { return 0; }
    int StartAcquisitionWithTable(int*, int, int, int, std::int16_t, int, ChannelSetupBlock*, int,
                                  int) override
    {
        return 0;
    }
    // Sets the status and leaves the sample buffer as it was.
    int ReadBlock(int*, int, int, std::int16_t, double*, int, int, int* status) override
    {
        *status = drivers::kStatusCardFault;
        return 0;
    }
    int StopAcquisition(int*, int) override { return 1; }
    int RecordSampleWidth(int, int* bytes) override
    {
        *bytes = 2;
        return 1;
    }
    // Reports success without writing to any output, so the caller's buffer and counters keep
    // their contents.
    int ConvertRecordSamples(int, double*, const void*, int, int, int*, int*) override { return 1; }
    int OpenSpeaker(double, int, int, double) override { return 1; }
    int TransSpeakerData(int, int, int, const double*, int) override { return 1; }
    int CloseSpeaker() override { return 1; }
};

// Logs each operation under a number, which tests compare as a sequence; opening a closed kit with
// direct access reads 19, 1, 21.
class FakeKit : public drivers::HardwareKit {
public:
    // Preset by a test for a kit that is already open; Open sets it and no method here resets it.
    bool open = false;
    std::vector<int> calls;
    bool IsOpen() override { calls.push_back(19); return open; }
    int Open() override { calls.push_back(1); open = true; return 1; }
    // The sign keeps the two directions apart: 21 for on, -21 for off.
    int EnableDirectAccess(int on) override { calls.push_back(on ? 21 : -21); return 1; }
    // No card behind the ports: nothing is ever delivered.
    int AcquirePort(int) override { calls.push_back(11); return 1; }
    // The handler is dropped, so no interrupt ever reaches the caller.
    int InstallInterrupt(int, InterruptHandler) override { calls.push_back(5); return 1; }
    // Stays true even after UnmaskInterrupt, which only logs its call.
    bool IsInterruptMasked() override { calls.push_back(20); return true; }
    int UnmaskInterrupt() override { calls.push_back(6); return 1; }
    int MaskInterrupt() override { calls.push_back(7); return 1; }
    int RemoveInterrupt() override { calls.push_back(8); return 1; }
    // Port traffic is not logged, and each read gives a word with all bits set.
    void WritePort(std::uint16_t, std::uint8_t) override {}
    std::uint16_t ReadPortWord(std::uint16_t) override { return 0xFFFF; }
};
