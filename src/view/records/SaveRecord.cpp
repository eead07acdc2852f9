// "保存": the sample buffer and its parameters become the record that the
// identification names. Both files are written beside their targets and
// replace them together only when both are complete (RecordPair.h), so a
// save that fails or is stopped leaves the older record or the new one,
// never half of each.

#include "records/ParameterFile.h"
#include "records/ProtectedFile.h"
#include "records/RecordPair.h"
#include "records/SampleFile.h"
#include "state/NameFields.h"
#include "view/PELView.h"
#include "view/records/ViewAccess.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Directories.h"
#include "platform/files/FolderLock.h"
#include "platform/files/PlantedLink.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The sample file's path once had to fit a buffer of 100 bytes.
constexpr std::size_t kMaxSamplePathCharacters = 99;
constexpr std::string_view kSaving = " 正在存盘！    ";

std::size_t CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count)
        platform::NextCodePoint(utf8, pos);
    return count;
}

constexpr std::string_view kNothingChanged = "\r\n记录未保存，原有文件未改动。";

std::string WriteFailed(const std::string& reason, const std::string& path, std::string_view outcome)
{
    return "写文件出错（" + reason + "）：" + path + std::string(outcome);
}

std::string WriteFailed(const platform::AtomicFile& file)
{
    return WriteFailed(file.Error(), file.Target(), kNothingChanged);
}

std::string CommitFailed(const PairCommit& commit)
{
    switch (commit.outcome) {
    case PairCommit::Outcome::SamplesOnly:
        return WriteFailed(commit.reason, commit.path,
                           "\r\n样本文件已换成新的，参数文件要在下次调入或保存这个记录时补上。");
    case PairCommit::Outcome::NotFlushed:
        return WriteFailed(commit.reason, commit.path, "\r\n记录已换成新的，但不一定已写到磁盘上。");
    default:
        return WriteFailed(commit.reason, commit.path, kNothingChanged);
    }
}

constexpr std::string_view kCannotCreateSamples =
    "CFile 建立错误，有其它应用程序正在使用该文件。\r\n"
    "请换名存盘或结束使用该文件的应用程序后再存！";
// A link that another user planted stays, as the save may not remove it.
constexpr std::string_view kAnotherName = "请换名存盘或换一个数据路径后再存！";

// A gain index outside the table (the settings file is not checked) reads
// no memory beyond it: it saves unit gain.
double GainOf(const CPELView& v)
{
    const int index = v.m_settings.m_nGainIndex;
    return index >= 0 && index < static_cast<int>(std::size(v.m_dGainTable)) ? v.m_dGainTable[index] : 1.0;
}

// The 500 frames of the ring, oldest first, 2048 bytes each.
bool WriteFrames(const CPELView& v, platform::AtomicFile& file)
{
    const double scale = SavedScale(v.m_nCardType);
    const int oldest = (v.m_nBlockIndex % kRingFrames + kRingFrames) % kRingFrames;
    unsigned char frame[kSavedFrameBytes];
    for (int i = 0; i < kRingFrames; ++i) {
        EncodeFrame(v.m_dSamples.Slot((oldest + i) % kRingFrames), scale, frame);
        if (!file.Write(frame, sizeof frame))
            return false;
    }
    return file.Finish();
}

// The label of the first name that cannot be part of the file name; null
// when all can.
const char* UnusableName(const TestRecordId& id)
{
    const std::pair<const std::string*, const char*> names[] = {
        {&id.testName, kTestNameLabel}, {&id.testNo, kTestNoLabel}, {&id.pointNo, kPointNoLabel}};
    for (const auto& [name, label] : names)
        if (!IsFileNamePart(*name))
            return label;
    return nullptr;
}

} // namespace

void CPELView::OnSaveRecord()
{
    const TestRecordId id = RecordIdOf(*this);
    if (const char* label = UnusableName(id)) {
        ShowMessage(*this, std::string(label) + "不能含有“/”或空字符。\r\n记录未保存。");
        return;
    }
    const std::string samplePath = id.SamplePath();
    const std::size_t length = CharacterCount(samplePath);
    if (length > kMaxSamplePathCharacters) {
        ShowMessage(*this, "样本文件的路径太长（" + std::to_string(length) + " 个字符，最多 99 个）："
                               + samplePath + "\r\n记录未保存。");
        return;
    }
    if (platform::MakeDirectory(id.dataPath) == platform::DirectoryMade::Failed) {
        ShowMessage(*this, "数据路径设置不对!");
        return;
    }
    std::uint32_t existingBytes = 0;
    if (CheckSameNameFile(&existingBytes) == 1 || CheckDiskSpace(existingBytes) == 1)
        return;

    // The status lines go straight onto the window while the files are written.
    platform::Window* window = GetWindow();
    const platform::Rect rc = GetClientRect();
    const auto showStatus = [&](const std::string& path, int dy) {
        if (!window)
            return;
        platform::DrawContext dc = window->ClientContext();
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(m_clrText);
        dc.TextOut(rc.left + 60, rc.top + dy, path + std::string(kSaving));
    };
    // The readout band wipes the status lines again (with data to show).
    const auto redrawReadout = [this] { DrawCursor(m_nCursorCol, m_nCursorLine, m_nCursorCol, m_nCursorLine); };

    // Other saves of this folder wait, and loads do not see half a pair. A
    // message box may stay open for long: the lock goes before it shows.
    std::optional<platform::FolderLock> lock(std::in_place, id.dataPath, platform::FolderLock::Mode::Exclusive);
    std::vector<std::string> notices;
    const auto unlock = [&] {
        lock.reset();
        for (const std::string& notice : std::exchange(notices, {}))
            ShowMessage(*this, notice);
    };
    const auto fail = [&](const std::string& message) {
        unlock();
        ShowMessage(*this, message);
    };
    SaveCompletion completion = CompleteInterruptedSave(lock->Descriptor(), id);
    notices = std::move(completion.notices);
    if (!completion.completed) {
        fail(UncompletedSaveText(completion, id) + std::string(kNothingChanged));
        return;
    }

    platform::AtomicFile samples(samplePath, *m_pFileSystem);
    if (const std::optional<std::string> link = platform::PlantedLink(samplePath)) {
        fail("CFile 建立错误：" + platform::PlantedLinkOwnerText(*link) + "。\r\n" + std::string(kAnotherName));
        return;
    }
    if (IsProtectedFile(samplePath) || !samples.Open()) {
        fail(std::string(kCannotCreateSamples));
        return;
    }
    showStatus(samplePath, 0);
    if (!WriteFrames(*this, samples)) {
        fail(WriteFailed(samples));
        redrawReadout();
        return;
    }

    const std::string parameterPath = id.ParameterPath();
    platform::AtomicFile parameters(parameterPath, *m_pFileSystem);
    if (const std::optional<std::string> link = platform::PlantedLink(parameterPath)) {
        fail("不能建立文件" + parameterPath + "（" + platform::PlantedLinkOwnerText(*link) + "）"
             + std::string(kNothingChanged));
        redrawReadout();
        return;
    }
    if (IsProtectedFile(parameterPath) || !parameters.Open()) {
        fail("不能建立文件" + parameterPath);
        redrawReadout();
        return;
    }
    showStatus(parameterPath, 20);
    const std::string line =
        FormatParameterLine(m_dSampleRate, SavedFormatCode(m_nCardType), GainOf(*this), m_settings.m_dCalibration);
    if (!parameters.Write(line)) {
        fail(WriteFailed(parameters));
        redrawReadout();
        return;
    }
    const PairCommit commit = CommitRecordPair(lock->Descriptor(), id, samples, parameters);
    if (commit.outcome != PairCommit::Outcome::Done)
        fail(CommitFailed(commit));
    else
        unlock();
    redrawReadout();
}
