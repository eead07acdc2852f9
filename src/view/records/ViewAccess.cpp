/*
 * Answers record commands from the view's settings and its host's Ui, keeping no state itself.
 */
#include "view/records/ViewAccess.h"

#include "view/PELView.h"

TestRecordId RecordIdOf(const CPELView& view)
{
    return RecordIdOf(view.m_settings);
}

platform::MessageAnswer ShowMessage(const CPELView& view, std::string_view text,
                                    platform::MessageButtons buttons, std::string_view caption)
{
    if (platform::Ui* ui = view.m_pHostApp->GetUi())
        return ui->MessageBox(text, caption, buttons);
    // Any set but these two answers Ok, so a set that starts with another button needs its own
    // case.
    return buttons == platform::MessageButtons::YesNo || buttons == platform::MessageButtons::YesNoCancel
        ? platform::MessageAnswer::Yes
        : platform::MessageAnswer::Ok;
}
