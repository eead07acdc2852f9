// A whole load of a record from bytes: the parameter file up to the first
// zero byte, the sample file after it. Whatever they hold, the load ends in
// a picture or a refusal, and the readout draws.

#include "FuzzHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost& host = FuzzHost::Instance();
    CPELView& view = host.View();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = bytes.find('\0');
    host.Write("REC1#1.tsp", bytes.substr(0, zero));
    if (zero == std::string_view::npos)
        std::filesystem::remove(host.Folder() / "REC1#1.sts");
    else
        host.Write("REC1#1.sts", bytes.substr(zero + 1));

    view.m_settings.m_strDataPath = host.Folder().string();
    view.m_settings.m_strTestName = "REC";
    view.m_settings.m_strTestNo = "1";
    view.m_settings.m_strPointNo = "1";
    view.m_nDataState = DATA_NONE;
    view.OnLoadRecord();

    if (std::memchr(view.m_szUnit, '\0', sizeof view.m_szUnit) == nullptr)
        std::abort();
    if (view.m_nDataState == DATA_READY) {
        if (view.m_nHop < 0 || view.m_nHop > kFrame)
            std::abort();
        view.DrawCursor(view.m_nCursorCol, view.m_nCursorLine, view.m_nCursorCol, view.m_nCursorLine);
        host.Window().ValidateAll();
    }
    return 0;
}
