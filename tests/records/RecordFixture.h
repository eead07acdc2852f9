#pragma once

#include "cli/headless/HeadlessUi.h"
#include "drivers/SimulatedCard.h"
#include "platform/window/Window.h"
#include "support/HostedView.h"
#include "support/SimulatedDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The example line of a record saved at 50000 Hz with gain 1 and
// calibration 0.05, unit "μPa" in GBK.
inline constexpr const char* kExampleLine = "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"";
inline constexpr double kCountsPerMv = 6.5536;

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Signed 16-bit little-endian values, as a sample file holds them.
inline std::string Counts(const std::vector<std::int16_t>& values)
{
    std::string bytes;
    for (std::int16_t v : values) {
        const auto word = static_cast<std::uint16_t>(v);
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

inline std::vector<std::int16_t> ReadCounts(const std::filesystem::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<std::int16_t> values(bytes.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i])
                                              | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return values;
}

// n counts, value(i) each.
template <typename Value>
std::string CountsOf(int n, Value value)
{
    std::vector<std::int16_t> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = static_cast<std::int16_t>(value(i));
    return Counts(values);
}

// An analysis window on the simulated card driver, which converts record
// samples as the records of this program need, in a temporary current
// directory. Its identification names the record data/ABC1#1; saves go
// through a simulated disk with room to spare.
class RecordTest : public ::testing::Test, protected HostedView<std::unique_ptr<drivers::SimulatedCard>> {
protected:
    void SetUp() override { Open(drivers::kDeviceGenerator); }

    void Open(int device)
    {
        view.reset();
        host.SetUi(&ui);
        host.Context().deviceCode = device;
        card = std::make_unique<drivers::SimulatedCard>(dir.Path().string());   // its calls of this opening only
        view = OpenView(window);
        view->SetFileSystem(disk);
        view->m_settings.m_strDataPath = Folder().string();
        window.ValidateAll();
    }

    std::filesystem::path Folder() const { return dir.Path() / "data"; }
    std::filesystem::path ParameterFile() const { return Folder() / "ABC1#1.tsp"; }
    std::filesystem::path SampleFile() const { return Folder() / "ABC1#1.sts"; }

    void WriteRecord(const std::string& line, const std::string& samples)
    {
        WriteBytes(ParameterFile(), line);
        WriteBytes(SampleFile(), samples);
    }

    // Files in the data folder, hidden ones included.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    cli::HeadlessUi ui;
    platform::Window window{620, 507};
    SimulatedDisk disk;
    std::unique_ptr<CPELView> view;
};
