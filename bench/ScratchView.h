#pragma once

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/HostApp.h"
#include "state/PELView.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace bench {

// A view in a scratch current directory, where its settings file lands;
// the directory goes when the view has been closed.
class ScratchView {
public:
    ScratchView()
        : m_previous(std::filesystem::current_path()),
          m_directory(MakeScratchDirectory()),
          m_card(m_directory.string())
    {
        std::filesystem::current_path(m_directory);
        m_host.SetDevices(&m_card, &m_kit);
        m_view = std::make_unique<CPELView>(m_host);
    }
    ~ScratchView()
    {
        m_view.reset();
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    ScratchView(const ScratchView&) = delete;
    ScratchView& operator=(const ScratchView&) = delete;

    CPELView& View() { return *m_view; }
    host::HostApp& Host() { return m_host; }
    drivers::SimulatedCard& Card() { return m_card; }

private:
    static std::filesystem::path MakeScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_directory;
    host::HostApp m_host;
    drivers::SimulatedCard m_card;
    drivers::SimulatedKit m_kit;
    std::unique_ptr<CPELView> m_view;
};

} // namespace bench
