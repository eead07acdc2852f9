// A file dropped on the analysis window, or opened for it through the
// host (the desktop's command line, "打开音频文件"): a test record's
// parameter file loads as "调入" loads the record its name names, any
// other file as an audio record.

#include "records/AudioRecord.h"
#include "records/RecordName.h"
#include "platform/ModuleMessage.h"
#include "state/PELView.h"

bool CPELView::OnDropFiles(const std::vector<std::string>& paths)
{
    // A run owns the samples and the matrix until it ends.
    if (paths.empty() || g_bRunning.load() != 0)
        return false;
    if (const std::optional<TestRecordId> id = RecordIdFromPath(paths.front())) {
        m_settings.m_strDataPath = id->dataPath;
        m_settings.m_strTestName = id->testName;
        m_settings.m_strTestNo = id->testNo;
        m_settings.m_strPointNo = id->pointNo;
        OnLoadRecord();
        return true;
    }
    const std::string message = LoadAudioRecord(*this, paths.front());
    if (!message.empty())
        platform::ShowMessage(m_pHostApp->GetUi(), message);
    return true;
}
