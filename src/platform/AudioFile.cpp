/*
 * Reads one channel of an audio file into memory as doubles, through a sound library looked up at
 * run time. The path is opened and checked here first, and the library then works on that
 * descriptor, so both look at the same file. Each check that fails ends the read with a text for
 * the user in place of samples; a partial result is never returned. Two small owner classes close
 * the descriptor and the library's handle on every way out.
 */
#include "platform/AudioFile.h"

#include "platform/PathParts.h"
#include "platform/SoundFileLibrary.h"
#include "platform/WaveData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// Frames, not samples: the read buffer holds this many times the channel count, so a stereo file
// takes 32768 doubles.
constexpr sf_count_t kChunkFrames = 16384;

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { if (m_fd >= 0) close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// A sound file closed when it goes.
class SoundFile {
public:
    // Takes over the handle, which may be null after a failed open, but only refers to the
    // function table, which must outlive it.
    SoundFile(const SoundFileFunctions& sf, SNDFILE* file) : m_sf(sf), m_file(file) {}
    ~SoundFile() { if (m_file) m_sf.sf_close(m_file); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* Get() const { return m_file; }

private:
    const SoundFileFunctions& m_sf;
    SNDFILE* m_file;
};

// The empty optional marks failure; a successful read carries an empty text instead.
AudioRead Refused(std::string text)
{
    return {std::nullopt, std::move(text)};
}

// Opens a regular file only: a FIFO would block, a device never end.
// O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
int OpenRegular(const std::string& path, std::string* error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = "找不到音频文件 " + path;
        return -1;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, means a file swapped in between cannot pass the
    // check for another.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *error = "不是音频文件（不是普通文件）：" + path;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The library keeps the reason of a failed open in one global per process;
// opening and asking for the reason together keeps parallel opens apart.
SNDFILE* OpenSound(const SoundFileFunctions& sf, int fd, SF_INFO* info, std::string* reason)
{
    static std::mutex openMutex;
    const std::lock_guard lock(openMutex);
    // SF_FALSE leaves the descriptor with the caller, so sf_close does not close it a second time.
    SNDFILE* file = sf.sf_open_fd(fd, SFM_READ, info, SF_FALSE);
    if (!file)
        *reason = sf.sf_strerror(nullptr);
    return file;
}

bool IsRiffWave(const SF_INFO& info)
{
    // The mask drops the sample encoding and byte order, leaving only the container type.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

bool IsAudioFileName(std::string_view path)
{
    const std::string_view dotted = EndingPart(path);
    if (dotted.empty())
        return false;
    std::string ending(dotted.substr(1));
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kAudioFileExtensions), std::end(kAudioFileExtensions), ending)
        != std::end(kAudioFileExtensions);
}

AudioRead ReadAudioChannel(const std::string& path, const AudioRequest& request)
{
    std::string error;
    const Descriptor fd(OpenRegular(path, &error));
    if (fd.Get() < 0)
        return Refused(error);

    std::string reason;
    const SoundFileFunctions* library = LoadSoundFile(&reason);
    if (!library)
        return Refused("音频文件不能读：" + path + "\r\n" + reason);
    const SoundFileFunctions& sf = *library;
    SF_INFO info{};
    const SoundFile file(sf, OpenSound(sf, fd.Get(), &info, &reason));
    if (!file.Get())
        return Refused("音频文件不能读：" + path + "\r\n" + reason);

    // Stands before the frame count check, so a WAV file cut short is reported as incomplete even
    // when no frame is left.
    if (IsRiffWave(info)) {
        if (const std::optional<WaveData> data = FindWaveData(fd.Get()); data && data->IsCutShort())
            return Refused("音频文件不完整：头部说明样本数据有 " + std::to_string(data->declaredBytes)
                           + " 字节，文件中只有 " + std::to_string(data->presentBytes) + " 字节：" + path);
    }
    // The rate is a divisor and the channel count a stride below, so both must be positive.
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0)
        return Refused("音频文件中没有样本：" + path);
    // Channels count from 0 in the request but from 1 in the message: channel 2 of a stereo file
    // is reported as the third.
    if (request.channel < 0 || request.channel >= info.channels)
        return Refused("音频文件只有 " + std::to_string(info.channels) + " 个声道，没有第 "
                       + std::to_string(request.channel + 1) + " 声道：" + path);

    const double rate = info.samplerate;
    const double fileSeconds = static_cast<double>(info.frames) / rate;
    // NaN would slip through both comparisons, hence the finite test. Comparing as doubles also
    // keeps a huge start time away from llround, whose result could not hold it.
    if (!std::isfinite(request.startSeconds) || request.startSeconds < 0.0
        || request.startSeconds * rate >= static_cast<double>(info.frames))
        return Refused("起始时间 " + Seconds(request.startSeconds) + " 秒不在音频文件的长度（"
                       + Seconds(fileSeconds) + " 秒）之内：" + path);
    const auto first = static_cast<sf_count_t>(std::llround(request.startSeconds * rate));
    if (first > 0 && sf.sf_seek(file.Get(), first, SEEK_SET) != first)
        return Refused("音频文件不能定位到 " + Seconds(request.startSeconds) + " 秒：" + path + "\r\n"
                       + sf.sf_strerror(file.Get()));

    const sf_count_t wanted =
        std::min(static_cast<sf_count_t>(request.maxFrames), info.frames - first);
    AudioChannel audio;
    audio.sampleRate = rate;
    audio.channels = info.channels;
    audio.firstFrame = first;
    audio.totalFrames = info.frames;
    audio.samples.reserve(static_cast<std::size_t>(wanted));

    std::vector<double> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    while (static_cast<sf_count_t>(audio.samples.size()) < wanted) {
        // 40000 wanted frames are asked for as 16384, 16384 and 7232.
        const sf_count_t asked =
            std::min(kChunkFrames, wanted - static_cast<sf_count_t>(audio.samples.size()));
        const sf_count_t got = sf.sf_readf_double(file.Get(), chunk.data(), asked);
        for (sf_count_t i = 0; i < got; ++i) {
            // Samples are interleaved by frame: in stereo, channel 1 of frame 3 is at 3 * 2 + 1 =
            // 7.
            const double x = chunk[static_cast<std::size_t>(i * info.channels + request.channel)];
            // Must come before the clamp, which lets NaN through.
            if (!std::isfinite(x))
                return Refused("音频文件第 " + std::to_string(first + audio.samples.size() + 1)
                               + " 帧的样本不是有限的数：" + path);
            // Beyond full scale a converter clips; so does this reading, and
            // no sample then overflows the spectrum.
            audio.samples.push_back(std::clamp(x, -1.0, 1.0));
        }
        // A short read ends the loop here; asking again at the end of the data could go on
        // forever.
        if (got < asked) {
            const char* why = sf.sf_error(file.Get()) != SF_ERR_NO_ERROR ? sf.sf_strerror(file.Get())
                                                                        : "文件提前结束";
            return Refused("音频文件读到第 " + std::to_string(first + audio.samples.size())
                           + " 帧就断了（应有 " + std::to_string(info.frames) + " 帧）：" + path
                           + "\r\n" + why);
        }
    }
    return {std::move(audio), {}};
}

} // namespace platform
