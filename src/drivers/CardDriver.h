#pragma once

#include "drivers/ChannelSetupBlock.h"
#include "drivers/HardwareKit.h"

#include <cstdint>
#include <ostream>

namespace drivers {

// Device codes the host may name.
inline constexpr int kDeviceGenerator = 123;
inline constexpr int kDeviceNone = 616;
inline constexpr int kDeviceAdCard = 653;
inline constexpr int kDeviceSoundCard = 800;

// Status word of ReadBlock on failure.
inline constexpr int kStatusRateTooHigh = 0;
inline constexpr int kStatusCardFault = 1;

// The card driver library's operations, by their numbers in the library.
enum class CardOp : int {
    ConvertRecordSamples = 1,
    AdjustRate = 2,
    StartAcquisition = 10,
    ReadBlock = 11,
    StopAcquisition = 13,
    QueryCard = 18,
    StartAcquisitionWithTable = 30,
    RecordSampleWidth = 43,
    LoadCoupling = 45,
    StoreCoupling = 46,
    LoadInputTypes = 47,
    StoreInputTypes = 48,
    OpenSpeaker = 68,
    TransSpeakerData = 69,
    CloseSpeaker = 70,
};

// Operations print as their numbers, as the library's documentation names them.
inline std::ostream& operator<<(std::ostream& out, CardOp op)
{
    return out << static_cast<int>(op);
}

// The card driver library, one virtual per operation the module calls, with
// the arguments in the library's order. The comment names the operation.
// Outputs are written through pointers; results the module does not examine
// are still returned so that a recording driver can show them.
class CardDriver {
public:
    virtual ~CardDriver() = default;

    // 18: description of the device.
    virtual int QueryCard(int device, int* info1, double gains[20], int* gainCount, int* info2,
                          int* info3, int* caps, double* maxRate, double* info4,
                          int* inputRangeMv) = 0;
    // 45, 47: fill the coupling / input-type array from the stored table.
    virtual int LoadCoupling(ChannelSetupBlock* setup) = 0;
    virtual int LoadInputTypes(ChannelSetupBlock* setup) = 0;
    // 46, 48: store them.
    virtual int StoreCoupling(const ChannelSetupBlock* setup) = 0;
    virtual int StoreInputTypes(const ChannelSetupBlock* setup) = 0;
    // 2: replace *rateInOut by a rate the card can make; *clock gets the
    // value to hand to StartAcquisition.
    virtual int AdjustRate(int device, double rate, int* clock, double* rateInOut, int channels) = 0;
    // 10: start without a channel table; nonzero when started.
    virtual int StartAcquisition(int* handle, int device, int clock, int gainFactor,
                                 std::int16_t channels, int blockSize) = 0;
    // 30: start with the channel table.
    virtual int StartAcquisitionWithTable(int* handle, int device, int clock, int gainFactor,
                                          std::int16_t channels, int blockSize,
                                          ChannelSetupBlock* setup, int reserved1, int reserved2) = 0;
    // 11: wait for the next block; blockSize samples per channel in mV,
    // channel k from out[k * blockSize]. Zero on failure with *status set.
    virtual int ReadBlock(int* handle, int device, int blockSize, std::int16_t channels,
                          double* out, int outStride, int reserved, int* status) = 0;
    // 13: stop.
    virtual int StopAcquisition(int* handle, int device) = 0;
    // 43: bytes per raw record sample of a sample format code (668, 718).
    virtual int RecordSampleWidth(int formatCode, int* bytes) = 0;
    // 1: convert count raw record samples to mV.
    virtual int ConvertRecordSamples(int formatCode, double* out, const void* raw, int count,
                                     int one, int* unused1, int* unused2) = 0;
    // 68, 69, 70: the loudspeaker output.
    virtual int OpenSpeaker(double rate, int one, int mask, double peak) = 0;
    virtual int TransSpeakerData(int blockSize, int offset, int length, const double* samples,
                                 int zero) = 0;
    virtual int CloseSpeaker() = 0;
};

} // namespace drivers
