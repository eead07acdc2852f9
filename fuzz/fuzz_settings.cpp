// The settings file "pel.dat": whatever it holds, a view reads it without
// harm, and what it then writes reads back field for field.

#include "FuzzHost.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost& host = FuzzHost::Instance();
    CPELView& view = host.View();
    host.Write("pel.dat", {reinterpret_cast<const char*>(data), size});
    view.LoadSettings();
    if (!view.SaveSettings())
        return 0;
    const std::string written = host.Read("pel.dat");
    view.LoadSettings();
    if (!view.SaveSettings() || host.Read("pel.dat") != written)
        std::abort();
    return 0;
}
