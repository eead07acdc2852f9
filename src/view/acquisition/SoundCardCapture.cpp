// The sound card: 16-bit mono recorded by wave-input device 0 into two
// queued buffers that form one ring of 51200 samples; the run reads the
// ring behind the recording position, 1024 samples a block.

#include "acquisition/WaitAllowance.h"
#include "analysis/InputLevel.h"
#include "platform/audio/SourceList.h"
#include "platform/audio/WaveIn.h"
#include "view/acquisition/LiveRun.h"
#include "view/acquisition/RunMessages.h"
#include "view/acquisition/RunSource.h"
#include "view/PELView.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace platform::audio;

constexpr std::uint32_t kRingSamples = 51200;
constexpr std::uint32_t kBufferBytes = kRingSamples;   // each of the two halves
constexpr std::uint32_t kFirstReadPosition = 2048;
constexpr double kMvPerCount = 0.0042724609375;        // 140 mV full scale
constexpr int kRequeueEvery = 50;                      // blocks
constexpr int kRequeueSecond = 3;                      // wh1 goes back before this block of 50
constexpr int kRequeueFirst = 28;                      // wh before this one

// The two adjacent buffers and their headers.
struct SoundRing {
    std::int16_t samples[kRingSamples] = {};
    WaveHeader wh;    // ring samples 0..25599
    WaveHeader wh1;   // ring samples 25600..51199

    void Reset(WaveHeader& header, std::uint32_t firstSample)
    {
        header.data = reinterpret_cast<char*>(samples + firstSample);
        header.bufferLength = kBufferBytes;
        header.flags = 0;
    }
};

// The highest rate whose format bits the device shows, or nothing.
std::optional<double> HighestRate(std::uint32_t formats)
{
    if (formats & kFormats44100)
        return 44100.0;
    if (formats & kFormats22050)
        return 22050.0;
    if (formats & kFormats11025)
        return 11025.0;
    return std::nullopt;
}

// The rate to record at, from the rate the run started with and the
// device's highest: each rule overrides the one before.
std::uint32_t RecordingRate(double started, double highest)
{
    double r = started < 11025.0 ? 8000.0 : 11025.0;
    if (started >= 22050.0)
        r = 22050.0;
    if (highest >= 44100.0)
        r = 44100.0;
    if (started > highest)
        r = highest;
    return r >= 1.0 && r <= 4.0e9 ? static_cast<std::uint32_t>(r) : 0;
}

// "没有声卡!"; when the server answers but lacks the source asked for, also
// which one that was and the names of those it has, to choose from.
std::string NoSoundCardText()
{
    const SourceList list = ListSoundSources();
    std::string text = "没有声卡!";
    if (!list.serverAnswers || list.wantedFound)
        return text;
    text += list.wanted.empty() ? "\n音频服务器没有默认声源。" : "\n音频服务器上没有声源 " + list.wanted + "。";
    if (list.sources.empty())
        return text + "它没有任何声源。";
    text += "它的声源: ";
    for (std::size_t i = 0; i < list.sources.size(); ++i)
        text += (i == 0 ? "" : ", ") + list.sources[i];
    return text;
}

WaveFormat MonoFormat(std::uint32_t rate)
{
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = 1;
    f.samplesPerSecond = rate;
    f.averageBytesPerSecond = 2 * rate;
    f.blockAlign = 2;
    f.bitsPerSample = 16;
    f.extraSize = 0;
    return f;
}

// One run of the sound card. Every failure shows its message, clears
// g_bRunning and ends the run; once the device is open it is closed
// whatever ended the run.
class SoundCardRecording {
public:
    SoundCardRecording(CPELView& view, LiveRun& run) : m_view(view), m_run(run) {}

    // Checks the device, settles the rate and opens; false when the device
    // was not opened.
    bool Open()
    {
        CPELView& v = m_view;
        if (WaveInGetNumDevs() == 0)
            return Fail(NoSoundCardText());
        WaveInCaps caps;
        if (WaveInGetDevCaps(0, &caps) != kMmNoError)
            return Fail("waveInGetDevCaps error!");
        if (const std::optional<double> highest = HighestRate(caps.formats))
            v.m_dMaxSampleRate = *highest;

        const double started = v.m_dSampleRate;
        const std::uint32_t rate = RecordingRate(started, v.m_dMaxSampleRate);
        v.m_dRunRate = v.m_dSampleRate = v.m_dRequestedRate = rate;
        const WaveFormat format = MonoFormat(rate);
        if (WaveInOpen(nullptr, 0, &format, kWaveFormatQuery) != kMmNoError)
            return Fail("not support the sound format!");
        if (WaveInOpen(&m_device, 0, &format, 0) != kMmNoError)
            return Fail("not support the waveIn open!");
        if (v.m_dSampleRate != started)
            v.ShowRunRate(m_run);
        return true;
    }

    // Queues the first buffer only and starts recording.
    bool Start()
    {
        m_ring = std::make_unique<SoundRing>();
        m_ring->Reset(m_ring->wh, 0);
        m_ring->Reset(m_ring->wh1, kRingSamples / 2);
        if (WaveInPrepareHeader(m_device, &m_ring->wh) != kMmNoError)
            return Fail("PrepareHeader wh error!");
        if (WaveInAddBuffer(m_device, &m_ring->wh) != kMmNoError)
            return Fail("AdBuffer wh error!");
        if (Checked(WaveInStart(m_device)) != kMmNoError)
            return Fail("waveIn Starterror!");
        m_view.m_nBlockIndex = 0;
        m_pos = kFirstReadPosition;
        return true;
    }

    // Block by block while the run goes. Each buffer goes back into the
    // queue once in 50 blocks, while the device fills the other one.
    void ReadBlocks()
    {
        CPELView& v = m_view;
        const auto limit = BlockWaitLimit(v.m_dRunRate);
        auto wait = FirstBlockWaitLimit(v.m_dRunRate, StartLatency());
        while (g_bRunning.load() == 1) {
            const int k = v.m_nBlockIndex % kRequeueEvery;
            if (k == kRequeueSecond
                && !Requeue(m_ring->wh1, kRingSamples / 2, "UnprepareHeader wh1 error!",
                            "PrepareHeader wh1 error!", "AdBuffer wh1 error!"))
                return;
            if (k == kRequeueFirst) {
                char unprepared[64];
                std::snprintf(unprepared, sizeof unprepared, "wh error, muqian= %d", v.m_nBlockIndex);
                if (!Requeue(m_ring->wh, 0, unprepared, "PrepareHeader wh error!", "AdBuffer wh error!"))
                    return;
            }
            if (!WaitForPosition(wait))
                return;
            wait = limit;
            const std::int16_t* block = m_ring->samples + (m_pos - kFrame) % kRingSamples;
            for (int i = 0; i < kFrame; ++i)
                v.m_dBlock[i] = block[i] * kMvPerCount;
            m_run.inputLevel = analysis::LevelOf16Bit({block, kFrame});
            v.m_dSpectrogram.SetGapBefore(v.m_nLiveColumn, GapInBlock());
            m_pos += kFrame;
            v.ProcessLiveBlock(m_run.ref);
            v.AfterLiveBlock(m_run);
        }
    }

    // Each call is made even when the one before failed. The device's own
    // texts do not say that its audio server went away: one more line does.
    void Close()
    {
        if (Checked(WaveInStop(m_device)) != kMmNoError)
            Fail("waveInStop error!");
        if (Checked(WaveInReset(m_device)) != kMmNoError)
            Fail("waveInReset error!");
        if (WaveInClose(m_device) != kMmNoError)
            Fail("waveInClose error!");
        if (m_serverGone)
            Fail("音频服务器已断开,分析停止!");
    }

private:
    // Notes whether the answer says the audio server went away.
    MmResult Checked(MmResult result)
    {
        if (result == kMmNoDriver)
            m_serverGone = true;
        return result;
    }

    bool Fail(const std::string& text)
    {
        ShowRunMessage(*m_view.m_pHostApp, text);
        g_bRunning = 0;
        return false;
    }

    std::optional<std::chrono::microseconds> StartLatency() const
    {
        std::chrono::microseconds latency{0};
        if (WaveInGetStartLatency(m_device, &latency) != kMmNoError)
            return std::nullopt;
        return latency;
    }

    bool Requeue(WaveHeader& header, std::uint32_t firstSample, const char* unprepareFailed,
                 const char* prepareFailed, const char* addFailed)
    {
        if (WaveInUnprepareHeader(m_device, &header) != kMmNoError)
            return Fail(unprepareFailed);
        m_ring->Reset(header, firstSample);
        if (WaveInPrepareHeader(m_device, &header) != kMmNoError)
            return Fail(prepareFailed);
        if (WaveInAddBuffer(m_device, &header) != kMmNoError)
            return Fail(addFailed);
        return true;
    }

    // Until the device has recorded more than a block beyond the read
    // position, asleep until it records. A device that records nothing for
    // the limit ends the run, counting only the time the program was able
    // to wait; a stream moved to another source meanwhile gives that source
    // the allowance of a start whose latency is not known.
    bool WaitForPosition(std::chrono::steady_clock::duration limit)
    {
        using namespace std::chrono;
        WaitAllowance allowance(limit);
        for (;;) {
            const auto slice = allowance.NextSlice();
            const auto began = steady_clock::now();
            std::uint32_t position = 0;
            if (Checked(WaveInWaitPosition(m_device, m_pos + kFrame, duration_cast<microseconds>(slice), &position))
                != kMmNoError)
                return Fail("GetPosition error 1!");
            if (position > m_pos + kFrame)
                return true;
            allowance.Count(slice, steady_clock::now() - began);
            if (Moved())
                allowance = WaitAllowance(FirstBlockWaitLimit(m_view.m_dRunRate, std::nullopt));
            if (allowance.Spent())
                return Fail("声卡没有送来数据,分析停止!");
        }
    }

    // Whether the block about to be read, the kFrame samples before m_pos,
    // holds the point where the device lost samples while the run was held
    // up (the window blocked, the program starved); counts the lost blocks.
    bool GapInBlock()
    {
        WaveInLoss loss;
        if (WaveInGetLoss(m_device, &loss) == kMmNoError && loss.samples != m_lostSamples) {
            m_lostSamples = loss.samples;
            m_gapAt = loss.lastAt;
            m_gapPending = true;
            m_run.lostBlocks = (static_cast<std::int64_t>(loss.samples) + kFrame - 1) / kFrame;
        }
        if (!m_gapPending || m_pos <= m_gapAt)
            return false;
        m_gapPending = false;
        return true;
    }

    // Whether the stream went to another source since the last look.
    bool Moved()
    {
        std::uint32_t moves = 0;
        if (WaveInGetMoves(m_device, &moves) != kMmNoError || moves == m_moves)
            return false;
        m_moves = moves;
        return true;
    }

    CPELView& m_view;
    LiveRun& m_run;
    WaveInHandle m_device = nullptr;
    std::unique_ptr<SoundRing> m_ring;
    std::uint32_t m_pos = kFirstReadPosition;   // samples
    std::uint32_t m_moves = 0;                   // of the stream, seen so far
    std::uint32_t m_lostSamples = 0;             // by the device, seen so far
    std::uint32_t m_gapAt = 0;                   // position of the latest loss
    bool m_gapPending = false;                   // that loss is not yet marked
    bool m_serverGone = false;
};

} // namespace

void CPELView::RunSoundCard(LiveRun& run)
{
    SoundCardRecording recording(*this, run);
    if (!recording.Open())
        return;
    if (recording.Start())
        recording.ReadBlocks();
    recording.Close();
}
