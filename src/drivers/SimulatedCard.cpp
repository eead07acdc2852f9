#include "drivers/SimulatedCard.h"

#include "drivers/AdCardPorts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace drivers {

namespace {

// What QueryCard tells about a device; info1..info4 are ours to choose:
// channels, converter bits, I/O base and lowest rate.
struct DeviceDescription {
    int channels;
    std::vector<double> gains;
    int bits;
    int ioBase;
    int caps;
    double maxRate;
    double minRate;
    int inputRangeMv;
};

constexpr double kPacerHz = adcard::kTimerHz;
constexpr int kMinPacerCount = 20;      // 100 kHz
constexpr int kMaxPacerCount = 65535;   // 16-bit counter

// Coupling and all three input types selectable: (4 | 8 | 0x10 | 0x20) * 200.
// At least 100, so the card is started with the channel table.
constexpr int kAdCardCaps = 200 * (0x04 | 0x08 | 0x10 | 0x20);
// Nonzero and below 100: started without the channel table.
constexpr int kGeneratorCaps = 1;
// The generator plays the sensor signal 20 dB louder than the A/D card sees
// it, so that its lines fill the default display range of 20 to 80 dB; the
// A/D card keeps headroom for its gains.
constexpr double kGeneratorLevel = 10.0;

// The card buffers this many samples of each channel that the reader has
// not taken yet, as a card's memory does; more overflow it.
constexpr std::int64_t kBufferSamples = 65536;

// The loudspeaker's full scale in counts, and the samples converted at a time.
constexpr double kOutputPeak = 32767.0;
constexpr int kSpeakerChunk = 1024;

DeviceDescription Describe(int device)
{
    switch (device) {
    case kDeviceAdCard:
        return {32, {1.0, 2.0, 4.0, 8.0, 16.0}, 12, 0x300, kAdCardCaps,
                kPacerHz / kMinPacerCount, kPacerHz / kMaxPacerCount, 5000};
    case kDeviceGenerator:
        return {32, {1.0}, 16, 0, kGeneratorCaps, 100000.0, 1.0, 5000};
    case kDeviceSoundCard:
        return {1, {1.0}, 16, 0, 0, 44100.0, 8000.0, 140};
    default:   // none, or a code this library does not know
        return {0, {}, 0, 0, 0, 0.0, 0.0, 0};
    }
}

bool IsKnown(int device)
{
    return device == kDeviceAdCard || device == kDeviceGenerator || device == kDeviceSoundCard;
}

// The pacer count nearest to rate; a rate that is not positive gets the slowest.
int PacerCount(double rate)
{
    if (!(rate > 0.0))
        return kMaxPacerCount;
    const double count = std::round(kPacerHz / rate);
    return static_cast<int>(std::clamp(count, static_cast<double>(kMinPacerCount),
                                       static_cast<double>(kMaxPacerCount)));
}

} // namespace

// No folder (the current directory was deleted): no table file at all,
// rather than one in the root folder.
SimulatedCard::SimulatedCard(const std::string& tableDirectory, Loudspeaker loudspeaker)
    : m_table(tableDirectory.empty() ? std::string()
                                     : tableDirectory + "/" + ChannelTableFile::kFileName),
      m_loudspeaker(loudspeaker)
{
}

bool SimulatedCard::Called(CardOp op, int* status)
{
    if (m_logging)
        m_callLog.push_back(op);
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (it->op != op || --it->remaining > 0)
            continue;
        if (status)
            *status = it->status;
        m_failures.erase(it);
        return true;
    }
    return false;
}

void SimulatedCard::InjectFailure(CardOp op, int nth, int status)
{
    m_failures.push_back({op, std::max(nth, 1), status});
}

int SimulatedCard::QueryCard(int device, int* info1, double gains[20], int* gainCount,
                             int* info2, int* info3, int* caps, double* maxRate, double* info4,
                             int* inputRangeMv)
{
    Called(CardOp::QueryCard);
    const DeviceDescription d = Describe(device);
    *info1 = d.channels;
    std::fill(gains, gains + 20, 0.0);
    std::copy(d.gains.begin(), d.gains.end(), gains);
    *gainCount = static_cast<int>(d.gains.size());
    *info2 = d.bits;
    *info3 = d.ioBase;
    *caps = d.caps;
    *maxRate = d.maxRate;
    *info4 = d.minRate;
    *inputRangeMv = d.inputRangeMv;
    return IsKnown(device) ? 1 : 0;
}

int SimulatedCard::LoadCoupling(ChannelSetupBlock* setup)
{
    Called(CardOp::LoadCoupling);
    m_table.Load("coupling", setup->m_dCoupling);
    return 1;
}

int SimulatedCard::LoadInputTypes(ChannelSetupBlock* setup)
{
    Called(CardOp::LoadInputTypes);
    m_table.Load("input_type", setup->m_dInputType);
    return 1;
}

int SimulatedCard::StoreCoupling(const ChannelSetupBlock* setup)
{
    Called(CardOp::StoreCoupling);
    return m_table.Store("coupling", setup->m_dCoupling) ? 1 : 0;
}

int SimulatedCard::StoreInputTypes(const ChannelSetupBlock* setup)
{
    Called(CardOp::StoreInputTypes);
    return m_table.Store("input_type", setup->m_dInputType) ? 1 : 0;
}

int SimulatedCard::AdjustRate(int device, double /*rate*/, int* clock, double* rateInOut,
                              int /*channels*/)
{
    // The rate by value is the same as *rateInOut in every call the module
    // makes; the in/out one is what gets adjusted.
    Called(CardOp::AdjustRate);
    switch (device) {
    case kDeviceAdCard: {
        const int count = PacerCount(*rateInOut);
        *clock = count;
        *rateInOut = kPacerHz / count;
        return 1;
    }
    case kDeviceGenerator:
        *clock = 1;
        m_generatorRate = *rateInOut;
        return 1;
    case kDeviceSoundCard:
        *clock = 0;
        return 1;
    default:
        *clock = 0;
        return 0;
    }
}

int SimulatedCard::StartAcquisition(int* handle, int device, int clock, int gainFactor,
                                    std::int16_t channels, int blockSize)
{
    return Start(CardOp::StartAcquisition, handle, device, clock, gainFactor, channels, blockSize, nullptr);
}

int SimulatedCard::StartAcquisitionWithTable(int* handle, int device, int clock, int gainFactor,
                                             std::int16_t channels, int blockSize,
                                             ChannelSetupBlock* setup, int /*reserved1*/,
                                             int /*reserved2*/)
{
    return Start(CardOp::StartAcquisitionWithTable, handle, device, clock, gainFactor, channels, blockSize, setup);
}

std::optional<double> SimulatedCard::StartRate(int device, int clock) const
{
    if (device == kDeviceAdCard && clock >= kMinPacerCount)
        return kPacerHz / clock;
    if (device == kDeviceGenerator && m_generatorRate > 0.0)
        return m_generatorRate;
    return std::nullopt;   // the sound card and "none" are not acquired through here
}

int SimulatedCard::Start(CardOp op, int* handle, int device, int clock, int gainFactor,
                         std::int16_t channels, int blockSize, const ChannelSetupBlock* setup)
{
    m_acquisition.reset();
    m_signal.reset();
    if (Called(op))
        return 0;
    const std::optional<double> rate = StartRate(device, clock);
    if (!rate || gainFactor <= 0 || channels < 1 || channels > Describe(device).channels
        || blockSize < 1)
        return 0;

    Acquisition a;
    a.handle = ++m_lastHandle;
    a.device = device;
    a.clock = clock;
    a.gainFactor = gainFactor;
    a.channels = channels;
    a.blockSize = blockSize;
    a.rate = *rate;
    a.setup = setup;
    a.start = m_clock->Now();
    m_acquisition = a;
    const double level = device == kDeviceGenerator ? kGeneratorLevel : 1.0;
    m_signal.emplace(*rate, level * gainFactor, Describe(device).inputRangeMv);
    *handle = a.handle;
    return 1;
}

PaceClock::TimePoint SimulatedCard::BlockDueTime(std::int64_t block) const
{
    const Acquisition& a = *m_acquisition;
    const double samples = static_cast<double>((block + 1) * a.blockSize);
    const auto offset = std::chrono::nanoseconds(std::llround(samples * 1e9 / a.rate));
    return a.start + std::chrono::duration_cast<PaceClock::TimePoint::duration>(offset);
}

int SimulatedCard::ReadBlock(int* handle, int /*device*/, int blockSize, std::int16_t channels,
                             double* out, int /*outStride*/, int /*reserved*/, int* status)
{
    // Channels lie blockSize apart in out, as the module expects; it passes
    // blockSize as the stride too.
    if (Called(CardOp::ReadBlock, status))
        return 0;
    Acquisition* a = m_acquisition ? &*m_acquisition : nullptr;
    if (!a || *handle != a->handle || blockSize != a->blockSize || channels < 1
        || channels > a->channels) {
        *status = kStatusCardFault;
        return 0;
    }
    if (m_pacing) {
        const PaceClock::TimePoint now = m_clock->Now();
        const PaceClock::TimePoint due = BlockDueTime(a->blocksRead);
        const std::int64_t buffered = std::max<std::int64_t>(1, kBufferSamples / blockSize);
        if (now < due) {
            m_clock->SleepUntil(due);
        } else if (now >= BlockDueTime(a->blocksRead + buffered)) {
            *status = kStatusRateTooHigh;   // the reader fell behind the card's buffer
            return 0;
        }
    }
    const std::int64_t first = a->blocksRead * blockSize;
    for (int channel = 0; channel < channels; ++channel) {
        double* column = out + static_cast<std::ptrdiff_t>(channel) * blockSize;
        for (int i = 0; i < blockSize; ++i)
            column[i] = m_signal->Sample(channel, first + i);
    }
    ++a->blocksRead;
    return 1;
}

int SimulatedCard::StopAcquisition(int* /*handle*/, int /*device*/)
{
    // Accepts any handle: the module stops also after a failed start.
    Called(CardOp::StopAcquisition);
    m_acquisition.reset();
    m_signal.reset();
    return 1;
}

int SimulatedCard::RecordSampleWidth(int /*formatCode*/, int* bytes)
{
    // Both known formats (668, 718) are 16-bit; unknown codes are read as 668.
    Called(CardOp::RecordSampleWidth);
    *bytes = 2;
    return 1;
}

int SimulatedCard::ConvertRecordSamples(int formatCode, double* out, const void* raw, int count,
                                        int /*one*/, int* unused1, int* unused2)
{
    // Signed 16-bit little-endian counts; the factor is the one the module
    // scales by when it saves: 3.2768 counts per mV for 718, 6.5536 otherwise.
    Called(CardOp::ConvertRecordSamples);
    const double countsPerMv = formatCode == 718 ? 3.2768 : 6.5536;
    const auto* bytes = static_cast<const unsigned char*>(raw);
    for (int i = 0; i < count; ++i) {
        const auto word = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        out[i] = static_cast<std::int16_t>(word) / countsPerMv;
    }
    *unused1 = std::max(count, 0);
    *unused2 = 0;
    return 1;
}

int SimulatedCard::OpenSpeaker(double rate, int one, int mask, double peak)
{
    if (Called(CardOp::OpenSpeaker))
        return 0;
    m_speakerOpenings.push_back({rate, one, mask, peak});
    if (m_loudspeaker == Loudspeaker::RecordOnly)
        return 1;
    // A silent stretch (peak 0) stays silent.
    m_speakerScale = peak > 0.0 ? kOutputPeak / peak : 0.0;
    std::string error;
    return m_speaker.Open(rate, &error) ? 1 : 0;
}

int SimulatedCard::TransSpeakerData(int blockSize, int offset, int length, const double* samples,
                                    int zero)
{
    if (Called(CardOp::TransSpeakerData))
        return 0;
    if (blockSize < 1 || offset < 0 || !samples)
        return 0;
    m_speakerBlocks.push_back({blockSize, offset, length, samples, zero});
    if (m_loudspeaker == Loudspeaker::RecordOnly || !m_speaker.IsOpen())
        return 1;
    return PlayBlock(blockSize, offset, length, samples) ? 1 : 0;
}

bool SimulatedCard::PlayBlock(int blockSize, int offset, int /*length*/, const double* samples)
{
    std::int16_t counts[kSpeakerChunk];
    for (int done = 0; done < blockSize; done += kSpeakerChunk) {
        const int n = std::min(kSpeakerChunk, blockSize - done);
        const double* from = samples + offset + done;
        for (int i = 0; i < n; ++i) {
            const double v = std::clamp(std::round(from[i] * m_speakerScale), -kOutputPeak, kOutputPeak);
            counts[i] = static_cast<std::int16_t>(v);
        }
        if (!m_speaker.Write(counts, static_cast<std::size_t>(n)))
            return false;
    }
    return true;
}

int SimulatedCard::CloseSpeaker()
{
    if (Called(CardOp::CloseSpeaker))
        return 0;
    ++m_speakerClosings;
    return m_speaker.Close() ? 1 : 0;
}

} // namespace drivers
