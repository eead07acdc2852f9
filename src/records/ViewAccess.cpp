/*
 * Gives the record code its access to the view: the identification from the view's settings, and
 * messages to the user.
 */
#include "records/ViewAccess.h"

#include "view/PELView.h"

TestRecordId RecordIdOf(const CPELView& view)
{
    return {view.m_settings.m_strDataPath, view.m_settings.m_strTestName, view.m_settings.m_strTestNo, view.m_settings.m_strPointNo};
}

platform::MessageAnswer ShowMessage(const CPELView& view, std::string_view text,
                                    platform::MessageButtons buttons, std::string_view caption)
{
    if (platform::Ui* ui = view.m_pHostApp->GetUi())
        return ui->MessageBox(text, caption, buttons);
    // With no user interface a yes-or-no question counts as answered Yes, so the caller goes on.
    return buttons == platform::MessageButtons::YesNo || buttons == platform::MessageButtons::YesNoCancel
        ? platform::MessageAnswer::Yes
        : platform::MessageAnswer::Ok;
}
