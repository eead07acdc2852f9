#pragma once

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/HostApp.h"
#include "platform/window/Window.h"
#include "view/PELView.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

// One analysis window for the whole run, in a folder of its own that is
// also the current directory: in $TMPDIR when set, else on a memory file
// system when there is one, so that the files of each input cost little.
// The folder goes when the run ends; libFuzzer ends through exit.
class FuzzHost {
public:
    FuzzHost()
    {
        const std::filesystem::path base = !std::getenv("TMPDIR") && std::filesystem::exists("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
        m_host.SetDevices(&m_card, &m_kit);
        m_view = std::make_unique<CPELView>(m_host);
        m_view->AttachWindow(&m_window);
        m_view->OnInitialUpdate();
    }

    // The window first: closing it writes its settings into the folder.
    ~FuzzHost()
    {
        m_view.reset();
        std::error_code ignored;
        std::filesystem::current_path(m_folder.parent_path(), ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    static FuzzHost& Instance()
    {
        static FuzzHost host;
        return host;
    }

    CPELView& View() { return *m_view; }
    platform::Window& Window() { return m_window; }
    const std::filesystem::path& Folder() const { return m_folder; }

    void Write(const std::string& name, std::string_view bytes) const
    {
        std::ofstream(m_folder / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_folder;
    drivers::SimulatedCard m_card{std::string()};
    drivers::SimulatedKit m_kit;
    host::HostApp m_host;
    platform::Window m_window{620, 507};
    std::unique_ptr<CPELView> m_view;
};
