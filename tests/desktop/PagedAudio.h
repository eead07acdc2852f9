#pragma once

#include "platform/window/View.h"
#include "support/AudioFiles.h"

#include <QString>
#include <QStringList>

#include <string>

// An audio file of three pages of an analysis window (512000 frames, 64 s
// a page; the file 137.5 s, so the last page runs from 73.5 s to its end),
// with tones that tell the page in the cursor's column (frame 256000 of
// the page) at 8000 Hz: 500 Hz (line 64) up to 64 s, 1000 Hz up to 100 s,
// 1500 Hz from there.
inline constexpr int kPagedRate = 8000;
inline constexpr long kPageFrames = 512000;
inline constexpr long kPagedFrames = 2 * kPageFrames + 76000;
inline constexpr long kThirdToneFrame = 800000;

inline void WritePagedTones(const std::string& path)
{
    const AudioSignal tones[] = {Tone(500.0, -6.0, kPagedRate), Tone(1000.0, -6.0, kPagedRate),
                                 Tone(1500.0, -6.0, kPagedRate)};
    WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kPagedRate, 1, kPagedFrames, [&](int channel, long frame) {
        return tones[frame < kPageFrames ? 0 : frame < kThirdToneFrame ? 1 : 2](channel, frame);
    });
}

// The frequency of the strongest line of the cursor's column, as
// "复制频谱数据" gives it; empty without a picture.
inline QString PeakFrequency(const platform::View& view)
{
    const QStringList lines = QString::fromStdString(view.SelectionText()).split('\n', Qt::SkipEmptyParts);
    QString peak;
    double strongest = -1e300;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        if (fields.size() == 2 && fields[1].toDouble() > strongest) {
            strongest = fields[1].toDouble();
            peak = fields[0];
        }
    }
    return peak;
}
