#pragma once

#include "drivers/CardDriver.h"
#include "drivers/ChannelTableFile.h"
#include "drivers/PaceClock.h"
#include "drivers/SignalGenerator.h"
#include "platform/audio/Speaker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drivers {

// The card driver library without a card: it describes the four device
// codes, adjusts rates, acquires the signal of SignalGenerator for the A/D
// card (653) and the signal generator (123), converts record samples, keeps
// the channel table in a file and records what it is asked to play.
//
// Devices (QueryCard): the A/D card has 32 channels of 12 bits, gains 1 to 16,
// +-5000 mV, 30.5 Hz to 100 kHz from a 2 MHz pacer, and coupling and input
// type per channel; the generator has 32 channels, +-1000 mV and any rate up
// to 100 kHz; the sound card is 16-bit mono, +-140 mV, up to 44.1 kHz, and is
// never started here; device 616 (none) and unknown codes describe nothing.
//
// Rates (AdjustRate): the A/D card makes 2 MHz divided by a whole pacer count
// (20..65535, so 100 kHz at most); the clock value is that count. The other
// devices keep the rate, with clock value 1 for the generator and 0 otherwise.
//
// Acquisition: a block of blockSize samples per channel is due blockSize/rate
// seconds after the previous one, counted from the start; ReadBlock waits for
// it. The A/D card's rate comes from the clock value, the generator's from
// its last AdjustRate. The card holds 65536 samples of each channel that were
// not read yet (64 blocks of 1024): a reader that falls further behind has
// overflowed it, and every block from then on fails with kStatusRateTooHigh.
//
// Acquisition is refused for more channels than the device has.
//
// Loudspeaker (OpenSpeaker, TransSpeakerData, CloseSpeaker): with Play, the
// blocks sound through the audio server's sink at the rate given, scaled so
// that the peak given is the output's full scale; without a server the
// opening fails. Blocks sent while the output is not open are dropped and
// accepted: the failed opening was the one to report. With RecordOnly the
// calls are only recorded (SpeakerOpenings() and the like record in both).
//
// Every operation appends its number to CallLog(); the hooks below make
// failures happen on purpose.
class SimulatedCard : public CardDriver {
public:
    enum class Loudspeaker { RecordOnly, Play };

    // The channel table lives in tableDirectory/pel-channels.ini; with an
    // empty tableDirectory there is none (loads give zeros, stores fail).
    explicit SimulatedCard(const std::string& tableDirectory,
                           Loudspeaker loudspeaker = Loudspeaker::RecordOnly);
    SimulatedCard(const SimulatedCard&) = delete;
    SimulatedCard& operator=(const SimulatedCard&) = delete;

    int QueryCard(int device, int* info1, double gains[20], int* gainCount, int* info2,
                  int* info3, int* caps, double* maxRate, double* info4,
                  int* inputRangeMv) override;
    int LoadCoupling(ChannelSetupBlock* setup) override;
    int LoadInputTypes(ChannelSetupBlock* setup) override;
    int StoreCoupling(const ChannelSetupBlock* setup) override;
    int StoreInputTypes(const ChannelSetupBlock* setup) override;
    int AdjustRate(int device, double rate, int* clock, double* rateInOut, int channels) override;
    int StartAcquisition(int* handle, int device, int clock, int gainFactor,
                         std::int16_t channels, int blockSize) override;
    int StartAcquisitionWithTable(int* handle, int device, int clock, int gainFactor,
                                  std::int16_t channels, int blockSize,
                                  ChannelSetupBlock* setup, int reserved1, int reserved2) override;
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

    // --- For tests and the headless host ---

    // Off: every block is delivered at once.
    void SetPacing(bool on) { m_pacing = on; }
    // The clock to pace with; null restores the real one. Not owned.
    void SetClock(PaceClock* clock) { m_clock = clock ? clock : &m_steadyClock; }
    // The nth call from now (1: the next) of operation op fails: 10 and 30
    // return 0, 11 returns 0 with *status = status, 68 to 70 return 0.
    void InjectFailure(CardOp op, int nth = 1, int status = kStatusCardFault);

    const std::vector<CardOp>& CallLog() const { return m_callLog; }
    // Off: nothing goes to the log. A host's card runs for hours, and its
    // log would grow by a word a block.
    void SetCallLogging(bool on) { m_logging = on; }
    std::string ChannelTablePath() const { return m_table.Path(); }
    // Told when the channel table's file is there but cannot be read.
    void SetNoticeHandler(std::function<void(const std::string&)> tell)
    {
        m_table.SetNoticeHandler(std::move(tell));
    }

    // The acquisition in progress, as it was started.
    struct Acquisition {
        int handle = 0;
        int device = 0;
        int clock = 0;
        int gainFactor = 0;
        int channels = 0;
        int blockSize = 0;
        double rate = 0.0;
        const ChannelSetupBlock* setup = nullptr;   // null when started without the table
        PaceClock::TimePoint start{};
        std::int64_t blocksRead = 0;
    };
    const std::optional<Acquisition>& CurrentAcquisition() const { return m_acquisition; }
    // When block number block (from 0) of the current acquisition is due.
    PaceClock::TimePoint BlockDueTime(std::int64_t block) const;

    struct SpeakerOpening {
        double rate;
        int one;
        int mask;
        double peak;
    };
    struct SpeakerBlock {
        int blockSize;
        int offset;
        int length;
        const double* samples;
        int zero;
    };
    const std::vector<SpeakerOpening>& SpeakerOpenings() const { return m_speakerOpenings; }
    const std::vector<SpeakerBlock>& SpeakerBlocks() const { return m_speakerBlocks; }
    int SpeakerClosings() const { return m_speakerClosings; }

private:
    int Start(CardOp op, int* handle, int device, int clock, int gainFactor, std::int16_t channels,
              int blockSize, const ChannelSetupBlock* setup);
    std::optional<double> StartRate(int device, int clock) const;
    // Logs the call and tells whether an injected failure is due now.
    bool Called(CardOp op, int* status = nullptr);

    struct Failure {
        CardOp op;
        int remaining;
        int status;
    };

    bool PlayBlock(int blockSize, int offset, int length, const double* samples);

    ChannelTableFile m_table;
    Loudspeaker m_loudspeaker;
    platform::audio::Speaker m_speaker;
    double m_speakerScale = 0.0;   // output counts per mV
    SteadyPaceClock m_steadyClock;
    PaceClock* m_clock = &m_steadyClock;
    bool m_pacing = true;
    bool m_logging = true;
    double m_generatorRate = 50000.0;
    int m_lastHandle = 0;
    std::optional<Acquisition> m_acquisition;
    std::optional<SignalGenerator> m_signal;
    std::vector<Failure> m_failures;
    std::vector<CardOp> m_callLog;
    std::vector<SpeakerOpening> m_speakerOpenings;
    std::vector<SpeakerBlock> m_speakerBlocks;
    int m_speakerClosings = 0;
};

} // namespace drivers
