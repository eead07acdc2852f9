#include "platform/window/Dialog.h"

#include "platform/window/App.h"
#include "platform/window/DataExchange.h"
#include "platform/window/Resources.h"
#include "platform/window/Ui.h"

namespace platform {

// -1, as for a dialog that could not be created, when there is no front end
// or no such template.
int Dialog::DoModal()
{
    WinApp* app = CurrentApp();
    Ui* ui = app ? app->GetUi() : nullptr;
    const DialogTemplate* dialogTemplate = FindDialog(m_templateId);
    if (!ui || !dialogTemplate)
        return -1;
    return ui->RunModalDialog(*this, *dialogTemplate);
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    UpdateData(true);
    EndDialog(kIdOk);
}

void Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*m_controls, saveAndValidate);
    DoDataExchange(dx);
}

} // namespace platform
