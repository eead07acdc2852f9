/*
 * Turns mono samples into the bytes of a WAV or FLAC file without touching the disk. Both public
 * overloads go to one template, which opens the sound library on a set of callbacks over a growing
 * string, sets the texts, writes the samples and closes. The string is handed back only when each
 * of these steps succeeded; otherwise the result is empty and *error, which must not be null,
 * holds the reason.
 */
#include "platform/media/AudioEncode.h"

#include "platform/media/SoundFileLibrary.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The file grows in memory: the library goes back to its header at the end,
// and the caller then puts the bytes in place whole (AtomicFile).
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = Of(user);
    const sf_count_t base = whence == SEEK_CUR ? file.position
        : whence == SEEK_END                  ? static_cast<sf_count_t>(file.bytes.size())
                                               : 0;
    // A target before the start is refused and the position stays as it was. One past the end is
    // accepted: the next Write fills the gap with zero bytes.
    if (base + offset < 0)
        return -1;
    file.position = base + offset;
    return file.position;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    MemoryFile& file = Of(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    // A read near the end is cut short: with 10 bytes held, position 8 and count 4, n is 2.
    const sf_count_t n = std::clamp<sf_count_t>(size - file.position, 0, count);
    std::memcpy(out, file.bytes.data() + file.position, static_cast<std::size_t>(n));
    file.position += n;
    return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user)
{
    MemoryFile& file = Of(user);
    // Only a write that passes the end grows the string. Rewriting 4 bytes at position 0 of 100
    // leaves the size at 100, so a header can be patched in place.
    const auto end = static_cast<std::size_t>(file.position + count);
    if (end > file.bytes.size())
        file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.position, data, static_cast<std::size_t>(count));
    file.position += count;
    return count;
}

sf_count_t Tell(void* user) { return Of(user).position; }

int FormatOf(AudioContainer container, bool floats)
{
    const int major = container == AudioContainer::Wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC;
    return major | (floats ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
}

// Sample decides the stored format, so write must be the library function for that same type.
template <typename Sample, typename WriteFunction>
std::optional<std::string> Encode(AudioContainer container, int rate, std::span<const Sample> samples,
                                  const AudioTags& tags, WriteFunction write, std::string* error)
{
    const SoundFileFunctions* sf = LoadSoundFile(error);
    if (!sf)
        return std::nullopt;
    MemoryFile memory;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = FormatOf(container, std::is_same_v<Sample, float>);
    SNDFILE* file = nullptr;
    {
        // The library keeps the reason of a failed open in one global per process.
        static std::mutex openMutex;
        const std::lock_guard lock(openMutex);
        file = sf->sf_open_virtual(&io, SFM_WRITE, &info, &memory);
        if (!file) {
            *error = sf->sf_strerror(nullptr);
            return std::nullopt;
        }
    }
    // The texts go before the samples: a FLAC file's comment is in its header.
    const std::pair<int, const std::string*> texts[] = {
        {SF_STR_TITLE, &tags.title}, {SF_STR_COMMENT, &tags.comment}, {SF_STR_SOFTWARE, &tags.software}};
    bool ok = true;
    for (const auto& [kind, text] : texts)
        ok = ok && (text->empty() || sf->sf_set_string(file, kind, text->c_str()) == SF_ERR_NO_ERROR);
    // With one channel, items and frames are the same number, so the span's size is the count
    // expected back.
    ok = ok && (sf->*write)(file, samples.data(), static_cast<sf_count_t>(samples.size())) == static_cast<sf_count_t>(samples.size());
    // The reason is fetched before the close, which ends the handle's life.
    if (!ok)
        *error = sf->sf_strerror(file);
    // Closing comes after a failure too, to release the handle, but then the earlier reason is
    // kept. It may still call the callbacks, so memory has to outlive it.
    if (sf->sf_close(file) != 0 && ok) {
        *error = "音频文件没有写完";
        ok = false;
    }
    if (!ok)
        return std::nullopt;
    return std::move(memory.bytes);
}

} // namespace

std::optional<std::string> EncodeMonoAudio(AudioContainer container, int rate, std::span<const std::int16_t> samples,
                                           const AudioTags& tags, std::string* error)
{
    return Encode(container, rate, samples, tags, &SoundFileFunctions::sf_write_short, error);
}

std::optional<std::string> EncodeMonoAudio(AudioContainer container, int rate, std::span<const float> samples,
                                           const AudioTags& tags, std::string* error)
{
    return Encode(container, rate, samples, tags, &SoundFileFunctions::sf_write_float, error);
}

} // namespace platform
