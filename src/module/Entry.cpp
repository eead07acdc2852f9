// The module's entry: loading it makes its resources known to the
// framework, and InitPELDLL, its one export, adds the analysis window's
// document template to the host.

#include "module/PELFrm.h"
#include "module/SoundDoc.h"
#include "resources/ModuleResources.h"
#include "view/PELView.h"

#include "host/HostApplication.h"
#include "platform/window/Resources.h"

#include <memory>
#include <new>

namespace {

// Process attach and detach of the library.
__attribute__((constructor)) void AttachModule()
{
    platform::RegisterResourceModule(&resources::ModuleResources());
}

__attribute__((destructor)) void DetachModule()
{
    platform::UnregisterResourceModule(&resources::ModuleResources());
}

std::unique_ptr<platform::View> MakeView()
{
    host::HostApplication* host = host::CurrentHost();
    if (!host)
        return nullptr;
    return std::make_unique<CPELView>(*host);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void InitPELDLL()
{
    host::HostApplication* host = host::CurrentHost();
    if (!host)
        return;
    const int id = host->InterfaceLanguage() != 0 ? resources::kEnglishTemplate
                                                  : resources::kChineseTemplate;
    // A template that cannot be allocated goes on as null; the host ignores it.
    auto* docTemplate = new (std::nothrow) platform::MultiDocTemplate(
        id, [] { return std::make_unique<CSoundDoc>(); },
        [] { return std::make_unique<CPELFRM>(); }, MakeView);
    host->Context().docTemplate = docTemplate;
    host->AddDocTemplate(docTemplate);
}
