/*
 * Passes card calls to the wrapped driver with their arguments unchanged and returns its result
 * codes as they come. The three loudspeaker calls first write a line to the stream, then forward
 * in the same way. No order of open, block and close is checked here, and no call is held back.
 * The driver and the stream are kept by reference, so both must outlive this object.
 */
#include "cli/headless/SpeakerReport.h"

#include <cstdio>

namespace cli {

int SpeakerReport::QueryCard(int device, int* info1, double gains[20], int* gainCount, int* info2,
                             int* info3, int* caps, double* maxRate, double* info4, int* inputRangeMv)
{
    return m_driver.QueryCard(device, info1, gains, gainCount, info2, info3, caps, maxRate, info4,
                              inputRangeMv);
}

int SpeakerReport::LoadCoupling(ChannelSetupBlock* setup) { return m_driver.LoadCoupling(setup); }
int SpeakerReport::LoadInputTypes(ChannelSetupBlock* setup) { return m_driver.LoadInputTypes(setup); }
int SpeakerReport::StoreCoupling(const ChannelSetupBlock* setup) { return m_driver.StoreCoupling(setup); }
int SpeakerReport::StoreInputTypes(const ChannelSetupBlock* setup) { return m_driver.StoreInputTypes(setup); }

int SpeakerReport::AdjustRate(int device, double rate, int* clock, double* rateInOut, int channels)
{
    return m_driver.AdjustRate(device, rate, clock, rateInOut, channels);
}

int SpeakerReport::StartAcquisition(int* handle, int device, int clock, int gainFactor,
                                    std::int16_t channels, int blockSize)
{
    return m_driver.StartAcquisition(handle, device, clock, gainFactor, channels, blockSize);
}

// The setup pointer goes on as it is, with no copy made here, so whatever the driver writes
// through it lands in the caller's block.
int SpeakerReport::StartAcquisitionWithTable(int* handle, int device, int clock, int gainFactor,
                                             std::int16_t channels, int blockSize,
                                             ChannelSetupBlock* setup, int reserved1, int reserved2)
{
    return m_driver.StartAcquisitionWithTable(handle, device, clock, gainFactor, channels, blockSize,
                                              setup, reserved1, reserved2);
}

int SpeakerReport::ReadBlock(int* handle, int device, int blockSize, std::int16_t channels,
                             double* out, int outStride, int reserved, int* status)
{
    return m_driver.ReadBlock(handle, device, blockSize, channels, out, outStride, reserved, status);
}

int SpeakerReport::StopAcquisition(int* handle, int device)
{
    return m_driver.StopAcquisition(handle, device);
}

int SpeakerReport::RecordSampleWidth(int formatCode, int* bytes)
{
    return m_driver.RecordSampleWidth(formatCode, bytes);
}

int SpeakerReport::ConvertRecordSamples(int formatCode, double* out, const void* raw, int count,
                                        int one, int* unused1, int* unused2)
{
    return m_driver.ConvertRecordSamples(formatCode, out, raw, count, one, unused1, unused2);
}

// The rate as a user would write it: 25000, 44100, 24900.5.
int SpeakerReport::OpenSpeaker(double rate, int one, int mask, double peak)
{
    char text[64];
    // Ten significant digits keep a rate such as 44100.25 whole, where a stream's default six
    // would print 44100.2, and %g drops the trailing zeros. The stream's own number format stays
    // untouched.
    std::snprintf(text, sizeof text, "%.10g", rate);
    // Written before the driver is called, so the line stands even when the open then fails; the
    // result code alone tells of that.
    m_out << "speaker: open " << text << '\n';
    return m_driver.OpenSpeaker(rate, one, mask, peak);
}

int SpeakerReport::TransSpeakerData(int blockSize, int offset, int length, const double* samples,
                                    int zero)
{
    // Only the position and length are shown; the samples are not read here.
    m_out << "speaker: block " << offset << ' ' << length << '\n';
    return m_driver.TransSpeakerData(blockSize, offset, length, samples, zero);
}

int SpeakerReport::CloseSpeaker()
{
    // No flush here: the line may wait in the stream's buffer until its owner flushes it.
    m_out << "speaker: close\n";
    return m_driver.CloseSpeaker();
}

} // namespace cli
