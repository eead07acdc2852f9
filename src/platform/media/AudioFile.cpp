#include "platform/media/AudioFile.h"

#include "platform/media/SoundFileLibrary.h"
#include "platform/media/WaveData.h"
#include "platform/text/PathParts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>

namespace platform {

namespace {

constexpr sf_count_t kChunkFrames = 16384;

// Where a refused seek is tried again from: this many frames before the
// frame wanted, then four times as far each time, then from the start.
constexpr sf_count_t kFirstRetreat = 8192;
constexpr int kRetreats = 5;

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
    SoundFile(const SoundFileFunctions& sf, SNDFILE* file) : m_sf(sf), m_file(file) {}
    ~SoundFile() { if (m_file) m_sf.sf_close(m_file); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* Get() const { return m_file; }
    void Reset(SNDFILE* file)
    {
        if (m_file)
            m_sf.sf_close(m_file);
        m_file = file;
    }

private:
    const SoundFileFunctions& m_sf;
    SNDFILE* m_file;
};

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
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *error = "不是音频文件（不是普通文件）：" + path;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Every byte the readers have taken from their files, for AudioBytesRead.
std::atomic<std::int64_t> g_bytesRead{0};

// The library reads the file through these, so that the bytes a read costs
// are counted (a seek into a compressed file reads some too).
struct CountedFile {
    int fd;
};

sf_count_t CountedLength(void* data)
{
    struct stat info {};
    return fstat(static_cast<CountedFile*>(data)->fd, &info) == 0 ? info.st_size : -1;
}

sf_count_t CountedSeek(sf_count_t offset, int whence, void* data)
{
    return lseek(static_cast<CountedFile*>(data)->fd, offset, whence);
}

sf_count_t CountedRead(void* out, sf_count_t count, void* data)
{
    auto* file = static_cast<CountedFile*>(data);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t got = read(file->fd, static_cast<char*>(out) + done, static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    g_bytesRead += done;
    return done;
}

sf_count_t CountedWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t CountedTell(void* data)
{
    return lseek(static_cast<CountedFile*>(data)->fd, 0, SEEK_CUR);
}

// The library keeps the reason of a failed open in one global per process;
// opening and asking for the reason together keeps parallel opens apart.
SNDFILE* OpenSound(const SoundFileFunctions& sf, CountedFile& counted, SF_INFO* info, std::string* reason)
{
    static SF_VIRTUAL_IO io{CountedLength, CountedSeek, CountedRead, CountedWrite, CountedTell};
    static std::mutex openMutex;
    const std::lock_guard lock(openMutex);
    SNDFILE* file = sf.sf_open_virtual(&io, SFM_READ, info, &counted);
    if (!file)
        *reason = sf.sf_strerror(nullptr);
    return file;
}

bool IsRiffWave(const SF_INFO& info)
{
    const int major = info.format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
}

// Milliseconds as a user types them; a time too long for that in %g form,
// so that the text is the whole number and not a cut row of digits.
std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(seconds) < 1e9 ? "%.3f" : "%g", seconds);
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

struct AudioChannelReader::Handle {
    std::string path;
    Descriptor fd;
    const SoundFileFunctions& sf;
    CountedFile counted{fd.Get()};
    SF_INFO info{};
    SoundFile file;
    int channel = 0;
    sf_count_t position = 0;     // the frame the library reads next; -1 after a failure
    std::vector<double> chunk;   // interleaved frames of a file of several channels

    Handle(std::string name, int descriptor, const SoundFileFunctions& functions)
        : path(std::move(name)), fd(descriptor), sf(functions), file(functions, nullptr)
    {
    }

    std::string Fill(sf_count_t first, double* out, sf_count_t count, double scale);

private:
    std::string SeekTo(sf_count_t first);
    bool Reopen();
    bool Skip(sf_count_t frames, std::string* why);
};

std::unique_ptr<AudioChannelReader> AudioChannelReader::Open(const std::string& path, int channel,
                                                             std::string* error)
{
    const int fd = OpenRegular(path, error);
    if (fd < 0)
        return nullptr;
    std::string reason;
    const SoundFileFunctions* library = LoadSoundFile(&reason);
    if (!library) {
        close(fd);
        *error = "音频文件不能读：" + path + "\r\n" + reason;
        return nullptr;
    }
    auto handle = std::make_unique<Handle>(path, fd, *library);
    handle->file.Reset(OpenSound(handle->sf, handle->counted, &handle->info, &reason));
    if (!handle->file.Get()) {
        *error = "音频文件不能读：" + path + "\r\n" + reason;
        return nullptr;
    }

    const SF_INFO& info = handle->info;
    if (IsRiffWave(info)) {
        if (const std::optional<WaveData> data = FindWaveData(fd); data && data->IsCutShort()) {
            *error = "音频文件不完整：头部说明样本数据有 " + std::to_string(data->declaredBytes)
                + " 字节，文件中只有 " + std::to_string(data->presentBytes) + " 字节：" + path;
            return nullptr;
        }
    }
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        *error = "音频文件中没有样本：" + path;
        return nullptr;
    }
    if (channel < 0 || channel >= info.channels) {
        *error = "音频文件只有 " + std::to_string(info.channels) + " 个声道，没有第 " + std::to_string(channel + 1)
            + " 声道：" + path;
        return nullptr;
    }
    handle->channel = channel;
    if (info.channels > 1)
        handle->chunk.resize(static_cast<std::size_t>(kChunkFrames * info.channels));
    return std::unique_ptr<AudioChannelReader>(new AudioChannelReader(std::move(handle)));
}

AudioChannelReader::AudioChannelReader(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

AudioChannelReader::~AudioChannelReader() = default;

double AudioChannelReader::SampleRate() const { return m_handle->info.samplerate; }

int AudioChannelReader::Channels() const { return m_handle->info.channels; }

std::int64_t AudioChannelReader::Frames() const { return m_handle->info.frames; }

std::int64_t AudioBytesRead() { return g_bytesRead; }

std::string AudioChannelReader::Read(std::int64_t first, std::span<double> out, double scale)
{
    const auto wanted = static_cast<sf_count_t>(out.size());
    const sf_count_t inFile = std::clamp<sf_count_t>(m_handle->info.frames - first, 0, wanted);
    std::fill(out.begin() + inFile, out.end(), 0.0);
    if (inFile == 0)
        return {};
    std::string error = m_handle->Fill(first, out.data(), inFile, scale);
    m_handle->position = error.empty() ? first + inFile : -1;
    return error;
}

AudioChannelReader::Stored AudioChannelReader::StoredAs() const
{
    switch (m_handle->info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        return Stored::Pcm16;
    case SF_FORMAT_FLOAT:
        return Stored::Float32;
    default:
        return Stored::Other;
    }
}

std::string AudioChannelReader::Comment() const
{
    const char* comment = m_handle->sf.sf_get_string(m_handle->file.Get(), SF_STR_COMMENT);
    return comment ? comment : "";
}

namespace {

template <typename Sample, typename ReadFunction>
std::string ReadAsStored(const SoundFileFunctions& sf, SNDFILE* file, const std::string& path, std::span<Sample> out,
                         ReadFunction read)
{
    if (sf.sf_seek(file, 0, SEEK_SET) != 0)
        return "音频文件不能定位到开头：" + path + "\r\n" + sf.sf_strerror(file);
    const auto wanted = static_cast<sf_count_t>(out.size());
    const sf_count_t got = (sf.*read)(file, out.data(), wanted);
    if (got == wanted)
        return {};
    const char* why = sf.sf_error(file) != SF_ERR_NO_ERROR ? sf.sf_strerror(file) : "文件提前结束";
    return "音频文件读到第 " + std::to_string(got) + " 帧就断了（应有 " + std::to_string(wanted) + " 帧）：" + path
        + "\r\n" + why;
}

} // namespace

std::string AudioChannelReader::ReadStored(std::span<std::int16_t> out)
{
    m_handle->position = -1;
    return ReadAsStored(m_handle->sf, m_handle->file.Get(), m_handle->path, out, &SoundFileFunctions::sf_read_short);
}

std::string AudioChannelReader::ReadStored(std::span<float> out)
{
    m_handle->position = -1;
    return ReadAsStored(m_handle->sf, m_handle->file.Get(), m_handle->path, out, &SoundFileFunctions::sf_read_float);
}

// The library made to stand at frame `first`; why it cannot, empty when
// it does. libFLAC (1.4.2 here) finds a frame in a file without a seek
// table by bisection, and a few bytes of a frame's coded samples that look
// like the header of a frame (its sync code and a checksum that fits) can
// lead it astray: the seek fails, at a few spots of a long file (5577.149 s
// of a 4-hour recording), and the decoder is of no use after it. A fresh
// handle then seeks a little earlier, where the bisection goes another way,
// and decodes forward; failing that, it reads from the start.
std::string AudioChannelReader::Handle::SeekTo(sf_count_t first)
{
    if (sf.sf_seek(file.Get(), first, SEEK_SET) == first)
        return {};
    const std::string refusal = "音频文件不能定位到 " + Seconds(static_cast<double>(first) / info.samplerate) + " 秒："
        + path + "\r\n" + sf.sf_strerror(file.Get());
    sf_count_t retreat = kFirstRetreat;
    for (int attempt = 0; attempt <= kRetreats; ++attempt, retreat *= 4) {
        const sf_count_t from = attempt == kRetreats ? 0 : std::max<sf_count_t>(first - retreat, 0);
        if (!Reopen())
            return refusal;
        std::string why;
        if ((from == 0 || sf.sf_seek(file.Get(), from, SEEK_SET) == from) && Skip(first - from, &why))
            return {};
        if (from == 0)
            return refusal + "\r\n从头读起也到不了那里：" + why;
    }
    return refusal;
}

// A fresh handle of the library on the same descriptor, at the first frame.
bool AudioChannelReader::Handle::Reopen()
{
    file.Reset(nullptr);
    if (lseek(fd.Get(), 0, SEEK_SET) != 0)
        return false;
    SF_INFO again{};
    std::string ignored;   // the first open's checks hold for the same file
    file.Reset(OpenSound(sf, counted, &again, &ignored));
    return file.Get() != nullptr;
}

// The next `frames` frames read and let go; false with *why set when the
// file ends or fails before.
bool AudioChannelReader::Handle::Skip(sf_count_t frames, std::string* why)
{
    std::vector<double> scratch(static_cast<std::size_t>(std::min(frames, kChunkFrames) * info.channels));
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t asked = std::min(kChunkFrames, frames - done);
        const sf_count_t got = sf.sf_readf_double(file.Get(), scratch.data(), asked);
        done += got;
        if (got < asked) {
            *why = "读到第 " + std::to_string(done) + " 帧就断了（"
                + (sf.sf_error(file.Get()) != SF_ERR_NO_ERROR ? sf.sf_strerror(file.Get()) : "文件提前结束") + "）";
            return false;
        }
    }
    return true;
}

// Frames [first, first + count) of the channel into out, from the
// position the library stands at when it is first already.
std::string AudioChannelReader::Handle::Fill(sf_count_t first, double* out, sf_count_t count, double scale)
{
    if (position != first)
        if (std::string refusal = SeekTo(first); !refusal.empty())
            return refusal;
    for (sf_count_t done = 0; done < count;) {
        const sf_count_t asked = info.channels == 1 ? count - done : std::min(kChunkFrames, count - done);
        double* const read = info.channels == 1 ? out + done : chunk.data();
        const sf_count_t got = sf.sf_readf_double(file.Get(), read, asked);
        for (sf_count_t i = 0; i < got; ++i) {
            const double x = read[i * info.channels + channel];
            if (!std::isfinite(x))
                return "音频文件第 " + std::to_string(first + done + i + 1) + " 帧的样本不是有限的数：" + path;
            // Beyond full scale a converter clips; so does this reading, and
            // no sample then overflows the spectrum.
            out[done + i] = std::clamp(x, -1.0, 1.0) * scale;
        }
        done += got;
        if (got < asked) {
            const char* why = sf.sf_error(file.Get()) != SF_ERR_NO_ERROR ? sf.sf_strerror(file.Get())
                                                                        : "文件提前结束";
            return "音频文件读到第 " + std::to_string(first + done) + " 帧就断了（应有 " + std::to_string(info.frames)
                + " 帧）：" + path + "\r\n" + why;
        }
    }
    return {};
}

namespace {

// The stretch a request names, opened: the reader, what the read will say
// of the file (no samples yet) and how many frames it takes; the reader
// null after a refusal.
struct OpenedStretch {
    std::unique_ptr<AudioChannelReader> reader;
    AudioRead read;
    std::size_t frames = 0;
};

OpenedStretch OpenStretch(const std::string& path, const AudioRequest& request)
{
    std::string error;
    std::unique_ptr<AudioChannelReader> reader = AudioChannelReader::Open(path, request.channel, &error);
    if (!reader)
        return {nullptr, Refused(error)};

    const double rate = reader->SampleRate();
    const auto frames = reader->Frames();
    if (!std::isfinite(request.startSeconds) || request.startSeconds < 0.0
        || request.startSeconds * rate >= static_cast<double>(frames))
        return {nullptr, Refused("起始时间 " + Seconds(request.startSeconds) + " 秒不在音频文件的长度（"
                                 + Seconds(static_cast<double>(frames) / rate) + " 秒）之内：" + path)};
    const auto first = static_cast<std::int64_t>(std::llround(request.startSeconds * rate));

    AudioChannel audio;
    audio.sampleRate = rate;
    audio.channels = reader->Channels();
    audio.firstFrame = first;
    audio.totalFrames = frames;
    const auto taken = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(request.maxFrames), frames - first));
    return {std::move(reader), {std::move(audio), {}}, taken};
}

} // namespace

AudioRead ReadAudioChannel(const std::string& path, const AudioRequest& request)
{
    OpenedStretch stretch = OpenStretch(path, request);
    if (!stretch.reader)
        return std::move(stretch.read);
    AudioChannel& audio = *stretch.read.audio;
    audio.samples.resize(stretch.frames);
    if (std::string failure = stretch.reader->Read(audio.firstFrame, audio.samples); !failure.empty())
        return Refused(std::move(failure));
    return std::move(stretch.read);
}

AudioRead ReadAudioChannelInto(const std::string& path, const AudioRequest& request, std::span<double> into,
                               double scale, std::size_t* taken)
{
    AudioRequest bounded = request;
    bounded.maxFrames = std::min(request.maxFrames, into.size());
    OpenedStretch stretch = OpenStretch(path, bounded);
    if (!stretch.reader)
        return std::move(stretch.read);
    const std::int64_t first = stretch.read.audio->firstFrame;
    if (std::string failure = stretch.reader->Read(first, into.first(stretch.frames), scale); !failure.empty())
        return Refused(std::move(failure));
    *taken = stretch.frames;
    return std::move(stretch.read);
}

} // namespace platform
