/*
 * Turns a test record's two files into an audio file and an audio file into a record. On the way
 * out the parameter file travels in the audio comment; on the way back that comment, if present,
 * restores the record through StoredBytes, and otherwise SavedSamples converts the channel piece
 * by piece. Both ways back end in SaveRecordFiles, which replaces the pair under the folder lock.
 * Functions that return a string give an empty one for success.
 */
#include "records/RecordAudio.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Directories.h"
#include "platform/files/FileAccess.h"
#include "platform/files/FolderLock.h"
#include "platform/media/AudioFile.h"
#include "records/AudioRecord.h"
#include "records/ParameterFile.h"
#include "records/ParameterTag.h"
#include "records/ProtectedFile.h"
#include "records/RecordPair.h"
#include "records/RecordReader.h"
#include "records/SampleFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

// An audio file holds at most 4 GiB; a record is a few MB as a rule.
constexpr std::uint64_t kMaxSampleFileBytes = std::uint64_t{1} << 30;
// A whole number of blocks, 64 × 512 = 32768 samples, so the scratch room in mV stays at 256 KB
// however long the recording is.
constexpr std::size_t kPieceSamples = 64 * kRecordBlockSamples;   // converted and written at a time
constexpr char kSoftware[] = "pel-cli convert";

struct RecordFiles {
    std::string parameters;
    std::string samples;
};

// Both files as one save left them: a save of the folder waits, and one
// that was stopped halfway is completed first.
std::string ReadRecordFiles(const TestRecordId& id, RecordFiles* files, std::vector<std::string>* notices)
{
    platform::FolderLock lock(id.dataPath, platform::FolderLock::Mode::Shared);
    if (HasInterruptedSave(lock.Descriptor(), id)) {
        // Completing a save changes the folder, which calls for the exclusive lock; it is then
        // held until both files are read.
        lock.MakeExclusive();
        SaveCompletion completion = CompleteInterruptedSave(lock.Descriptor(), id);
        if (notices)
            notices->insert(notices->end(), completion.notices.begin(), completion.notices.end());
        if (!completion.completed)
            return UncompletedSaveText(completion, id);
    }
    const platform::ReadResult parameters = platform::ReadRegularFile(id.ParameterPath(), kMaxParameterFileBytes);
    if (!parameters.content)
        return "参数文件不能读：" + id.ParameterPath();
    const platform::ReadResult samples = platform::ReadRegularFile(id.SamplePath(), kMaxSampleFileBytes);
    if (!samples.content)
        return samples.failure == platform::ReadFailure::TooLarge
            ? "样本文件太大（最多 " + std::to_string(kMaxSampleFileBytes) + " 字节）：" + id.SamplePath()
            : "样本文件不能读：" + id.SamplePath();
    *files = {*parameters.content, *samples.content};
    return {};
}

// Sample i sits at bytes 2i and 2i + 1, both of which must exist. The casts to unsigned char keep
// a signed char from spreading its sign bit: bytes FE FF give 0xFFFE, which is -2.
std::int16_t LittleEndianAt(const std::string& bytes, std::size_t i)
{
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// Going through uint16_t makes the shift bring in zeros, so -2 gives FE FF, the inverse of
// LittleEndianAt.
void AppendLittleEndian(std::string& bytes, std::int16_t value)
{
    const auto word = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
}

// The samples in the record's unit, converted by the card driver as a load
// converts them, a piece at a time.
std::string InUnit(const std::string& raw, const RecordParameters& p, drivers::CardDriver& driver,
                   std::vector<float>* out)
{
    const std::size_t count = raw.size() / 2;
    // mV divided by this gives units: gain 1 and calibration 0.05 make 10 mV into 200 units.
    const double mvPerUnit = p.gain * p.calibration;
    out->resize(count);
    std::vector<double> mv(kPieceSamples);
    for (std::size_t first = 0; first < count; first += kPieceSamples) {
        const auto n = static_cast<int>(std::min(kPieceSamples, count - first));
        int unused1 = 0;
        int unused2 = 0;
        driver.ConvertRecordSamples(p.formatCode, mv.data(), raw.data() + 2 * first, n, 1, &unused1, &unused2);
        for (int i = 0; i < n; ++i) {
            const auto value = static_cast<float>(mv[static_cast<std::size_t>(i)] / mvPerUnit);
            // A product of 0 divides into infinity or NaN, and a very small one can pass the range
            // of float. The first such sample ends the conversion, named by its number counted
            // from 1.
            if (!std::isfinite(value))
                return "样本 " + std::to_string(first + static_cast<std::size_t>(i) + 1)
                    + " 换成单位后不是 32 位浮点数能表示的数（程控倍数 × 标定值 = " + std::to_string(mvPerUnit) + "）";
            (*out)[first + static_cast<std::size_t>(i)] = value;
        }
    }
    return {};
}

std::string WriteFailed(const std::string& reason, const std::string& path, const char* outcome)
{
    return "写文件出错（" + reason + "）：" + path + outcome;
}

// The record's two files replaced together as a save replaces them
// (RecordPair.h); writeSamples writes the sample file's bytes.
std::string SaveRecordFiles(const TestRecordId& id, const std::function<std::string(platform::AtomicFile&)>& writeSamples,
                            const std::string& parameterLine, std::vector<std::string>* notices)
{
    if (platform::MakeDirectory(id.dataPath) == platform::DirectoryMade::Failed)
        return "数据路径设置不对!（" + id.dataPath + "）";
    // Held until the return, so completion, checks, writing and commit are one step to others that
    // take the lock.
    platform::FolderLock lock(id.dataPath, platform::FolderLock::Mode::Exclusive);
    SaveCompletion completion = CompleteInterruptedSave(lock.Descriptor(), id);
    if (notices)
        notices->insert(notices->end(), completion.notices.begin(), completion.notices.end());
    if (!completion.completed)
        return UncompletedSaveText(completion, id);

    // Both paths are tested before either file is opened for writing, so one protected file keeps
    // the whole pair unchanged.
    for (const std::string& path : {id.SamplePath(), id.ParameterPath()})
        if (IsProtectedFile(path))
            return "记录文件是只读的，不替换：" + path;
    // The new bytes do not become the record until CommitRecordPair, so each early return below
    // leaves the old pair in place.
    platform::AtomicFile samples(id.SamplePath());
    if (!samples.Open())
        return "不能建立文件 " + id.SamplePath() + "（" + samples.Error() + "）";
    if (std::string failure = writeSamples(samples); !failure.empty())
        return failure;
    platform::AtomicFile parameters(id.ParameterPath());
    if (!parameters.Open())
        return "不能建立文件 " + id.ParameterPath() + "（" + parameters.Error() + "）";
    if (!parameters.Write(parameterLine))
        return WriteFailed(parameters.Error(), parameters.Target(), "，记录未改动");
    const PairCommit commit = CommitRecordPair(lock.Descriptor(), id, samples, parameters);
    // Each failure tells the user which of the two files is new. NothingReplaced leaves the switch
    // for the last message, which says the same as a failure before the commit: the record is
    // unchanged.
    switch (commit.outcome) {
    case PairCommit::Outcome::Done:
        return {};
    case PairCommit::Outcome::SamplesOnly:
        return WriteFailed(commit.reason, commit.path, "，样本文件已换成新的，参数文件要在下次调入或保存这个记录时补上");
    case PairCommit::Outcome::NotFlushed:
        return WriteFailed(commit.reason, commit.path, "，记录已换成新的，但不一定已写到磁盘上");
    case PairCommit::Outcome::NothingReplaced:
        break;
    }
    return WriteFailed(commit.reason, commit.path, "，记录未改动");
}

std::string WriteAllBytes(platform::AtomicFile& file, const std::string& bytes)
{
    return file.Write(bytes) ? std::string() : WriteFailed(file.Error(), file.Target(), "，记录未改动");
}

// A record's comment back into its sample file's bytes: 16-bit samples as
// they are, the floats in its unit back in counts (the inverse of the
// driver's conversion, 1 / (counts per mV), rounded to the nearest).
std::string StoredBytes(platform::AudioChannelReader& reader, const RecordParameters& p, const std::string& path,
                        std::string* bytes)
{
    const std::int64_t frames = reader.Frames();
    if (reader.Channels() != 1)
        return "音频文件带着记录的参数，却有 " + std::to_string(reader.Channels()) + " 个声道：" + path;
    // Two bytes per frame, so 1 GiB allows 536870912 frames; tested before the vectors below are
    // sized by the file's length.
    if (static_cast<std::uint64_t>(frames) * 2 > kMaxSampleFileBytes)
        return "音频文件太长，记录的样本文件最多 " + std::to_string(kMaxSampleFileBytes) + " 字节：" + path;
    const auto count = static_cast<std::size_t>(frames);
    std::vector<std::int16_t> stored(count);
    switch (reader.StoredAs()) {
    case platform::AudioChannelReader::Stored::Pcm16:
        if (std::string failure = reader.ReadStored(stored); !failure.empty())
            return failure;
        break;
    case platform::AudioChannelReader::Stored::Float32: {
        std::vector<float> inUnit(count);
        if (std::string failure = reader.ReadStored(inUnit); !failure.empty())
            return failure;
        // The counts per mV that the driver divides by are those a save of
        // the format's device multiplies by.
        const double countsPerUnit = p.gain * p.calibration * SavedScale(p.formatCode);
        using Limits = std::numeric_limits<std::int16_t>;
        for (std::size_t i = 0; i < count; ++i) {
            // Rounding takes away the small error of the float values: if the product were 10
            // counts per unit, 12.3000002 units would give 123.000002 and so 123 again.
            const double counts = std::nearbyint(static_cast<double>(inUnit[i]) * countsPerUnit);
            // NaN and infinities become 0 without reaching the clamp, as casting NaN to an integer
            // is undefined; a finite 40000 is cut to 32767.
            stored[i] = std::isfinite(counts)
                ? static_cast<std::int16_t>(std::clamp<double>(counts, Limits::min(), Limits::max()))
                : std::int16_t{0};
        }
        break;
    }
    case platform::AudioChannelReader::Stored::Other:
        return "音频文件带着记录的参数，样本却不是 16 位整数或 32 位浮点数：" + path;
    }
    bytes->reserve(2 * count);
    for (const std::int16_t value : stored)
        AppendLittleEndian(*bytes, value);
    return {};
}

// All of the channel, in whole blocks, each sample in mV as the device stores it.
std::function<std::string(platform::AtomicFile&)> SavedSamples(platform::AudioChannelReader& reader,
                                                               std::int64_t blocks, double countsPerMv)
{
    // reader is held by reference, so the function must run while the caller's reader lives;
    // SaveRecordFiles calls it before it returns.
    return [&reader, blocks, countsPerMv](platform::AtomicFile& file) {
        const std::int64_t total = blocks * kRecordBlockSamples;
        std::vector<double> mv(kPieceSamples);
        std::string bytes;
        for (std::int64_t first = 0; first < total; first += static_cast<std::int64_t>(kPieceSamples)) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(kPieceSamples, total - first));
            if (std::string failure = reader.Read(first, std::span<double>(mv).first(n), kAudioFullScaleMv);
                !failure.empty())
                return failure;
            bytes.clear();
            for (std::size_t i = 0; i < n; ++i)
                AppendLittleEndian(bytes, StoredSample(mv[i], countsPerMv));
            if (std::string failure = WriteAllBytes(file, bytes); !failure.empty())
                return failure;
        }
        return std::string();
    };
}

} // namespace

// The record is opened for its checks alone; the samples encoded come from the files read
// afterwards as raw bytes. With inUnit they go out as floats in the record's unit, otherwise as
// the stored 16-bit counts. The parameter file goes along unchanged in the comment, from which
// WriteAudioAsRecord makes the record again.
std::string WriteRecordAsAudio(const TestRecordId& id, const std::string& audioPath, platform::AudioContainer container,
                               bool inUnit, drivers::CardDriver& driver, std::vector<std::string>* notices)
{
    // Every check of a load first, with its messages.
    const OpenedRecord opened = OpenRecord(id, driver);
    if (opened.outcome == OpenedRecord::Outcome::NoSampleFile)
        return "样本文件不能打开：" + id.SamplePath();
    // An empty message must not be returned as it is, since empty means success.
    if (opened.outcome == OpenedRecord::Outcome::Refused)
        return !opened.message.empty() ? opened.message : "记录不能调入：" + id.ParameterPath();
    int width = 0;
    driver.RecordSampleWidth(opened.parameters.formatCode, &width);
    if (width != 2)
        return "记录的样本不是 16 位的（数据格式 " + std::to_string(opened.parameters.formatCode) + "）："
            + id.ParameterPath();

    RecordFiles files;
    if (std::string failure = ReadRecordFiles(id, &files, notices); !failure.empty())
        return failure;
    // The files read now are those of the last save, which may have come after the check.
    const ParameterLine line = ReadParameterLine(files.parameters);
    if (!line.parameters)
        return "参数文件格式不对：" + id.ParameterPath();
    const RecordParameters& p = *line.parameters;
    if (files.samples.size() % 2 != 0)
        return "样本文件的字节数是奇数（" + std::to_string(files.samples.size()) + "），不是整个的 16 位样本："
            + id.SamplePath();
    // The encoder is given a whole rate: 44100.4 goes out as 44100, while the comment keeps the
    // exact text.
    const double rate = std::nearbyint(p.sampleRate);
    // Written as a negated range so that NaN is refused; casting it or a rate beyond INT_MAX to
    // int would be undefined.
    if (!(rate >= 1.0 && rate <= INT_MAX))
        return "采样频率不能写进音频文件（" + std::to_string(p.sampleRate) + " Hz）：" + id.ParameterPath();

    const platform::AudioTags tags{id.BaseName(), ParameterComment(files.parameters), kSoftware};
    std::string error;
    std::optional<std::string> encoded;
    if (inUnit) {
        std::vector<float> values;
        if (std::string failure = InUnit(files.samples, p, driver, &values); !failure.empty())
            return failure + "：" + id.SamplePath();
        encoded = platform::EncodeMonoAudio(container, static_cast<int>(rate), values, tags, &error);
    } else {
        std::vector<std::int16_t> samples(files.samples.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = LittleEndianAt(files.samples, i);
        encoded = platform::EncodeMonoAudio(container, static_cast<int>(rate), samples, tags, &error);
    }
    if (!encoded)
        return "音频文件不能生成（" + error + "）：" + audioPath;
    // The whole file is encoded in memory first, so a failed encoding leaves whatever is at
    // audioPath alone.
    if (!platform::WriteFileAtomically(audioPath, *encoded, platform::SystemFileSystem(), &error))
        return "不能写文件 " + audioPath + "（" + error + "）";
    return {};
}

// The comment decides the way: a carried parameter file is restored and defaults are not used;
// other audio becomes a new record with the card type, gain and calibration of defaults. notices
// may be null.
std::string WriteAudioAsRecord(const std::string& audioPath, int channel, const TestRecordId& id,
                               const SaveDefaults& defaults, std::vector<std::string>* notices)
{
    std::string error;
    const std::unique_ptr<platform::AudioChannelReader> reader =
        platform::AudioChannelReader::Open(audioPath, channel, &error);
    if (!reader)
        return error;

    if (const std::optional<std::string> parameters = ParameterFileOfComment(reader->Comment())) {
        // Parsed for its gain, calibration and format only; what is saved is the text itself, so
        // whatever the parser ignores after the unit survives.
        const ParameterLine line = ReadParameterLine(*parameters);
        if (!line.parameters)
            return "音频文件注释中的记录参数格式不对：" + audioPath;
        std::string bytes;
        if (std::string failure = StoredBytes(*reader, *line.parameters, audioPath, &bytes); !failure.empty())
            return failure;
        return SaveRecordFiles(id, [&bytes](platform::AtomicFile& file) { return WriteAllBytes(file, bytes); },
                               *parameters, notices);
    }

    // At least the two blocks a load asks for; a partial last block is filled with zeros.
    const std::int64_t blocks =
        std::max<std::int64_t>(2, (reader->Frames() + kRecordBlockSamples - 1) / kRecordBlockSamples);
    // 100 frames make 1 block, raised to 2; 1300 make (1300 + 511) / 512 = 3. The INT_MAX test
    // comes first so that the product cannot overflow and the cast to int below holds; the size
    // limit then allows 1048576 blocks.
    if (blocks > INT_MAX || static_cast<std::uint64_t>(blocks) * kRecordBlockSamples * 2 > kMaxSampleFileBytes)
        return "音频文件太长，记录的样本文件最多 " + std::to_string(kMaxSampleFileBytes) + " 字节：" + audioPath;
    // The format code here and the scale below come from the same card type: a load converts by
    // the code, so the two must agree.
    const std::string line = FormatParameterLine(reader->SampleRate(), SavedFormatCode(defaults.cardType),
                                                 defaults.gain, defaults.calibration, static_cast<int>(blocks));
    return SaveRecordFiles(id, SavedSamples(*reader, blocks, SavedScale(defaults.cardType)), line, notices);
}
