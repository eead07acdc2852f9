// "保存": the sample buffer and its parameters become the record that the
// identification names. Both files are written beside their targets and
// replace them together only when both are complete, so a save that fails
// leaves the older record as it was.

#include "records/ParameterFile.h"
#include "records/SampleFile.h"
#include "records/ViewAccess.h"
#include "state/PELView.h"

#include "platform/AtomicFile.h"
#include "platform/Directories.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <iterator>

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

std::string WriteFailed(const platform::AtomicFile& file)
{
    return "写文件出错（" + file.Error() + "）：" + file.Target() + "\r\n记录未保存，原有文件未改动。";
}

// A gain index outside the table (the settings file is not checked) reads
// no memory beyond it: it saves unit gain.
double GainOf(const CPELView& v)
{
    const int index = v.m_nGainIndex;
    return index >= 0 && index < static_cast<int>(std::size(v.m_dGainTable)) ? v.m_dGainTable[index] : 1.0;
}

// The 500 frames of the ring, oldest first, 2048 bytes each.
bool WriteFrames(const CPELView& v, platform::AtomicFile& file)
{
    const double scale = SavedScale(v.m_nCardType);
    const int oldest = (v.m_nBlockIndex % kRingFrames + kRingFrames) % kRingFrames;
    unsigned char frame[kSavedFrameBytes];
    for (int i = 0; i < kRingFrames; ++i) {
        EncodeFrame(v.m_dSamples + ((oldest + i) % kRingFrames) * kFrame, scale, frame);
        if (!file.Write(frame, sizeof frame))
            return false;
    }
    return file.Finish();
}

} // namespace

void CPELView::OnSaveRecord()
{
    const TestRecordId id = RecordIdOf(*this);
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

    platform::AtomicFile samples(samplePath, *m_pFileSystem);
    if (!samples.Open()) {
        ShowMessage(*this, "CFile 建立错误，有其它应用程序正在使用该文件。\r\n"
                           "请换名存盘或结束使用该文件的应用程序后再存！");
        return;
    }
    showStatus(samplePath, 0);
    if (!WriteFrames(*this, samples)) {
        ShowMessage(*this, WriteFailed(samples));
        redrawReadout();
        return;
    }

    const std::string parameterPath = id.ParameterPath();
    platform::AtomicFile parameters(parameterPath, *m_pFileSystem);
    if (!parameters.Open()) {
        ShowMessage(*this, "不能建立文件" + parameterPath);
        redrawReadout();
        return;
    }
    showStatus(parameterPath, 20);
    const std::string line =
        FormatParameterLine(m_dSampleRate, SavedFormatCode(m_nCardType), GainOf(*this), m_dCalibration);
    if (!parameters.Write(line) || !CommitTogether(samples, parameters)) {
        ShowMessage(*this, WriteFailed(parameters.Error().empty() ? samples : parameters));
        redrawReadout();
        return;
    }
    redrawReadout();
}
