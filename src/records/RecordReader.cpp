#include "records/RecordReader.h"

#include "platform/files/FileAccess.h"
#include "platform/files/FileStart.h"
#include "platform/files/FolderLock.h"
#include "records/RecordPair.h"
#include "records/SampleFile.h"
#include "records/UnitSymbols.h"
#include "state/LevelReference.h"
#include "state/PictureShape.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kMicroPascal = "\xA6\xCC" "Pa";   // μPa
constexpr int kMinBlocks = 2;   // one frame of 1024 samples

const char* const kFieldNames[] = {"", "采样频率", "数据格式", "块数", "第 4 项", "第 5 项",
                                   "程控倍数", "第 7 项", "标定值", "单位"};

std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

OpenedRecord Refused(std::string message)
{
    OpenedRecord record;
    record.message = std::move(message) + "\r\n记录未调入。";
    return record;
}

// No file of that name, or no folder on the way to it.
bool IsMissing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// A rate whose frequencies (up to the last line's) and times (up to the
// end of the sample buffer) are finite numbers: 1e308 Hz would put inf
// among the frequencies, 1e-320 Hz among the times.
bool IsUsableRate(double rate)
{
    return IsPositive(rate) && std::isfinite(rate * kLines) && std::isfinite(kSampleCapacity / rate);
}

// The record's two files, read as they stand.
OpenedRecord ReadRecord(const TestRecordId& id, drivers::CardDriver& driver)
{
    const std::string parameterPath = id.ParameterPath();
    const platform::ReadResult read = platform::ReadRegularFile(parameterPath, kMaxParameterFileBytes);
    if (!read.content) {
        OpenedRecord record;
        if (read.failure == platform::ReadFailure::CannotOpen && IsMissing(read.error))
            record.message = "找不到文件 " + parameterPath;
        else if (read.failure == platform::ReadFailure::CannotOpen)
            record = Refused("参数文件不能打开：" + parameterPath + "（" + platform::SystemErrorText(read.error) + "）");
        else
            record = Refused("参数文件不能读：" + parameterPath);
        return record;
    }

    const ParameterLine line = ReadParameterLine(*read.content);
    if (!line.parameters)
        return Refused("参数文件格式不对（" + std::string(kFieldNames[line.badField]) + "）："
                       + parameterPath);
    const RecordParameters& p = *line.parameters;
    if (p.blocks < kMinBlocks)
        return Refused("记录太短（" + std::to_string(p.blocks) + " 块，至少要 2 块）：" + parameterPath);
    if (!IsUsableRate(p.sampleRate))
        return Refused("参数文件中的采样频率不对（" + Number(p.sampleRate) + "）：" + parameterPath);

    OpenedRecord record;
    record.parameters = p;
    record.unit = TranslateUnit(p.unitField);
    record.ref = p.gain * p.calibration * (record.unit == kMicroPascal ? 20.0 : 1.0);
    // A reference that is not a positive number would give levels that are
    // none, one too small or too large levels that are infinite.
    if (!GivesFiniteLevels(record.ref))
        return Refused("参数文件中的程控倍数或标定值不对（参考值 " + Number(record.ref) + "）："
                       + parameterPath);
    record.sampleCount = LoadedSampleCount(p.blocks);

    int width = 0;
    driver.RecordSampleWidth(p.formatCode, &width);
    if (width <= 0)
        return Refused("不认识的数据格式 " + std::to_string(p.formatCode) + "：" + parameterPath);

    const std::string samplePath = id.SamplePath();
    std::optional<platform::RegularFile> file = platform::OpenRegularFile(samplePath);
    if (!file) {
        record.outcome = OpenedRecord::Outcome::NoSampleFile;
        return record;
    }
    // width x blocks x 512 bytes, from the block count as the file gives it.
    std::size_t mapped = 0;
    const bool tooLarge =
        __builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(p.blocks), &mapped)
        || __builtin_mul_overflow(mapped, static_cast<std::size_t>(kRecordBlockSamples), &mapped);
    if (tooLarge || file->size < mapped)
        return Refused("样本文件太短（" + std::to_string(p.blocks) + " 块要 "
                       + (tooLarge ? std::string("更多") : std::to_string(mapped)) + " 字节，文件只有 "
                       + std::to_string(file->size) + " 字节）：" + samplePath);
    // Copied, not mapped: a file that another program cuts short meanwhile
    // then gives fewer bytes instead of ending the process.
    const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(record.sampleCount);
    record.samples.resize(wanted);
    const std::size_t got = platform::ReadFileStart(file->fd.Get(), record.samples.data(), wanted);
    if (got < wanted)
        return Refused("样本文件在调入时变短了（要 " + std::to_string(wanted) + " 字节，只读到 "
                       + std::to_string(got) + " 字节）：" + samplePath);
    record.outcome = OpenedRecord::Outcome::Ready;
    return record;
}

} // namespace

OpenedRecord OpenRecord(const TestRecordId& id, drivers::CardDriver& driver)
{
    // Both files are read from one save: a save of the folder waits, and
    // one that was stopped halfway is completed first.
    platform::FolderLock lock(id.dataPath, platform::FolderLock::Mode::Shared);
    SaveCompletion completion;
    if (HasInterruptedSave(lock.Descriptor(), id)) {
        lock.MakeExclusive();
        completion = CompleteInterruptedSave(lock.Descriptor(), id);
    }
    OpenedRecord record = completion.completed
        ? ReadRecord(id, driver)
        : Refused(UncompletedSaveText(completion, id));
    record.notices = std::move(completion.notices);
    return record;
}

void PutRecordSamples(const OpenedRecord& record, drivers::CardDriver& driver, SampleBuffer& samples)
{
    samples.m_nBlockIndex = 0;
    const int t = record.sampleCount;
    int unused1 = 0;
    int unused2 = 0;
    driver.ConvertRecordSamples(record.parameters.formatCode, samples.All().data(), record.samples.data(), t,
                                1, &unused1, &unused2);
    samples.ZeroFrom(t);
}
