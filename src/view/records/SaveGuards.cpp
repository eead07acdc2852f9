// The two checks before a save: an older sample file of the record that the
// user may not want to lose, and room for the new one.

#include "view/PELView.h"
#include "view/records/ViewAccess.h"

#include "platform/files/FileAccess.h"
#include "platform/files/FileSystem.h"
#include "platform/text/PathParts.h"

#include <limits>

namespace {

// 500 frames of 2048 bytes and an allowance of 2048.
constexpr std::uint64_t kRecordBytesNeeded = 1026048;

// A file longer than 32 bits can count is counted as that much: the check
// then assumes less room than there is, never more.
std::uint32_t Saturated(std::uint64_t length)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

// Only the sample file is looked for. One that cannot be opened, or that is
// no regular file, counts as absent.
int CPELView::CheckSameNameFile(std::uint32_t* existingBytes)
{
    *existingBytes = 0;
    const std::string path = RecordIdOf(*this).SamplePath();
    const std::optional<platform::RegularFile> file = platform::OpenRegularFile(path);
    if (!file)
        return 0;
    *existingBytes = Saturated(file->size);
    const std::string message = "同名文件存在，继续存盘将覆盖以下文件：\r\n" + std::string(platform::NamePart(path))
        + " \r\n停止存盘？";
    return ShowMessage(*this, message, platform::MessageButtons::YesNo, "检查同名文件")
            == platform::MessageAnswer::Yes
        ? 1
        : 0;
}

// The old file's length counts as room, since the save replaces it. Room
// that cannot be told counts as none.
int CPELView::CheckDiskSpace(std::uint32_t existingBytes)
{
    const std::optional<std::uint64_t> free = m_pFileSystem->FreeBytes(m_settings.m_strDataPath);
    if (free && (*free >= kRecordBytesNeeded || *free + existingBytes >= kRecordBytesNeeded))
        return 0;
    ShowMessage(*this, "数据路径所在硬盘空间不够！");
    return 1;
}
