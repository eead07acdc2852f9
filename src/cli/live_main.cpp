// pel-live: a live run of the acquisition device as text. Every fifth block
// of 1024 samples becomes a line with the column's strongest spectral line
// and its level, until the time asked for has passed.

#include "host/HostApp.h"
#include "state/PELView.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kLinesEvery = 5;

int Usage()
{
    std::fprintf(stderr, "usage: pel-live [--device CODE] [--seconds N]\n"
                         "Shows a live run of the device (default: the signal generator) as text.\n");
    return 2;
}

bool ParseInt(const char* text, int* value)
{
    const char* end = text + std::strlen(text);
    auto [p, err] = std::from_chars(text, end, *value);
    return err == std::errc() && p == end;
}

} // namespace

int main(int argc, char** argv)
{
    host::HostApp hostApp;
    int seconds = 10;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (i + 1 >= argc)
            return Usage();
        if (std::strcmp(argv[i], "--seconds") == 0) {
            if (!ParseInt(argv[++i], &seconds) || seconds < 0)
                return Usage();
        } else if (std::strcmp(argv[i], "--device") == 0) {
            if (!hostApp.ApplyFlag("--device", argv[++i], &error)) {
                std::fprintf(stderr, "pel-live: %s\n", error.c_str());
                return 2;
            }
        } else {
            return Usage();
        }
    }

    drivers::CardDriver& card = hostApp.CardDriver();
    auto view = std::make_unique<CPELView>(hostApp);
    CPELView& v = *view;

    int clock = 0;
    card.AdjustRate(v.m_nCardType, v.m_dSampleRate, &clock, &v.m_dSampleRate, 1);
    int handle = 0;
    const std::int16_t channels = static_cast<std::int16_t>(v.m_nChannel + 1);
    if (!card.StartAcquisition(&handle, v.m_nCardType, clock, 1 << v.m_nGainIndex, channels, kFrame)) {
        std::fprintf(stderr, "pel-live: device %d does not acquire\n", v.m_nCardType);
        return 1;
    }
    const double ref = v.m_dGainTable[v.m_nGainIndex] * v.m_dCalibration * 20.0;
    const int blocks = static_cast<int>(seconds * v.m_dSampleRate / kFrame);
    std::printf("device %d, %.0f Hz, %d s\n", v.m_nCardType, v.m_dSampleRate, seconds);

    for (int block = 0; block < blocks; ++block) {
        int status = 0;
        if (!card.ReadBlock(&handle, v.m_nCardType, kFrame, channels, v.m_dBlock, kFrame, 0, &status)) {
            std::fprintf(stderr, "pel-live: the device failed (status %d)\n", status);
            card.StopAcquisition(&handle, v.m_nCardType);
            return 1;
        }
        // The shown channel's block goes first, where the column computation expects it.
        std::memmove(v.m_dBlock, v.m_dBlock + v.m_nChannel * kFrame, kFrame * sizeof(double));
        v.m_nLiveColumn = kColumns;
        v.ProcessLiveBlock(ref);
        if (block % kLinesEvery != 0)
            continue;
        const double* column = v.m_dSpectrogram + kColumns * kLines;
        int peak = 1;
        for (int j = 1; j < kLines; ++j)
            if (column[j] > column[peak])
                peak = j;
        std::printf("t=%7.3fs  peak line %3d  %8.2f Hz  %6.2f dB\n", (block + 1) * kFrame / v.m_dSampleRate,
                    peak, peak * v.m_dSampleRate / 1024.0, column[peak]);
        std::fflush(stdout);
    }
    card.StopAcquisition(&handle, v.m_nCardType);
    return 0;
}
