#pragma once

#include "drivers/CardDriver.h"

#include <ostream>

namespace cli {

// The card driver of the headless host: every operation goes on to the real
// driver, and each loudspeaker call is reported on a line of its own,
// "speaker: open RATE", "speaker: block OFFSET LENGTH", "speaker: close",
// so that a script shows what a click plays.
class SpeakerReport : public drivers::CardDriver {
public:
    SpeakerReport(drivers::CardDriver& driver, std::ostream& out) : m_driver(driver), m_out(out) {}

    int QueryCard(int device, int* info1, double gains[20], int* gainCount, int* info2, int* info3,
                  int* caps, double* maxRate, double* info4, int* inputRangeMv) override;
    int LoadCoupling(ChannelSetupBlock* setup) override;
    int LoadInputTypes(ChannelSetupBlock* setup) override;
    int StoreCoupling(const ChannelSetupBlock* setup) override;
    int StoreInputTypes(const ChannelSetupBlock* setup) override;
    int AdjustRate(int device, double rate, int* clock, double* rateInOut, int channels) override;
    int StartAcquisition(int* handle, int device, int clock, int gainFactor, std::int16_t channels,
                         int blockSize) override;
    int StartAcquisitionWithTable(int* handle, int device, int clock, int gainFactor,
                                  std::int16_t channels, int blockSize, ChannelSetupBlock* setup,
                                  int reserved1, int reserved2) override;
    int ReadBlock(int* handle, int device, int blockSize, std::int16_t channels, double* out,
                  int outStride, int reserved, int* status) override;
    int StopAcquisition(int* handle, int device) override;
    int RecordSampleWidth(int formatCode, int* bytes) override;
    int ConvertRecordSamples(int formatCode, double* out, const void* raw, int count, int one,
                             int* unused1, int* unused2) override;
    int OpenSpeaker(double rate, int one, int mask, double peak) override;
    int TransSpeakerData(int blockSize, int offset, int length, const double* samples,
                         int zero) override;
    int CloseSpeaker() override;

private:
    drivers::CardDriver& m_driver;
    std::ostream& m_out;
};

} // namespace cli
