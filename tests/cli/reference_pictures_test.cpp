// Reference pictures: what pel-cli writes for a fixed set of records, audio
// files and runs of the signal generator, each output compared by its
// SHA-256 with reference_pictures.txt.
//
// This guards rework inside the program that must change no output: the
// pictures of render, the window's snapshot, the export, the clipboard, the
// printed page, the CSV numbers, the settings file and a saved record stay
// byte-identical. The table was made with the program as it was before such
// work; remake a line only for a change that is meant to alter that output.
// A case without a line fails and prints the hash it got, which is how a new
// case gets its line.
//
// The export and the printed page carry the date and time of drawing, taken
// from the system clock, on a text line of their own; those pixel rows (and
// only those) are blanked before the hash.
//
// A PNG picture is pinned by what it shows, not by its compressed bytes,
// which another compressor or level makes differently: its image header
// (width, height, bit depth, colour type), its colour table in order and
// its pixels as an independent decoder reads them.

#include "support/AudioFiles.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rows, top to bottom, of the date and time line: in the export picture
// (1280 x 900) and on the printed page (A4 at 300 dots per inch).
struct RowBand {
    int width, height, first, last;
};
constexpr RowBand kExportDateRows{1280, 900, 804, 821};
constexpr RowBand kPrintDateRows{2480, 3508, 1594, 1644};

enum class Blank { None, ExportBmp, ExportPng, PrintBmp };

struct OutputCase {
    const char* name;   // as in the table
    const char* file;   // relative to the test's folder
    Blank blank = Blank::None;
};

// The expected hashes: "NAME SHA256" a line; '#' starts a comment.
std::map<std::string, std::string> ReferenceTable()
{
    std::map<std::string, std::string> table;
    std::istringstream in(ReadText(PEL_REFERENCE_TABLE));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, hash;
        fields >> name >> hash;
        table[name] = hash;
    }
    return table;
}

std::string Sha256(const fs::path& path)
{
    const CommandRun run = RunCommand("sha256sum '" + path.string() + "'");
    return run.status == 0 ? run.out.substr(0, 64) : "(cannot hash " + path.string() + ")";
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::uint32_t Le32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A copy of a 32-bit BMP with the band's rows set to zero; empty if the file
// is not a picture of the band's size.
std::string BlankBmpRows(const std::string& bmp, const RowBand& band)
{
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0)
        return {};
    const std::uint32_t offset = Le32(bmp, 10);
    const auto width = static_cast<std::int32_t>(Le32(bmp, 18));
    const auto height = static_cast<std::int32_t>(Le32(bmp, 22));
    const int bits = static_cast<unsigned char>(bmp[28]) | static_cast<unsigned char>(bmp[29]) << 8;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (width != band.width || std::abs(height) != band.height || bits != 32
        || bmp.size() < offset + stride * band.height)
        return {};
    std::string copy = bmp;
    for (int y = band.first; y <= band.last; ++y) {
        const int row = height > 0 ? band.height - 1 - y : y;   // positive height: bottom-up
        std::memset(copy.data() + offset + stride * row, 0, stride);
    }
    return copy;
}

std::uint32_t Be32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The data of the file's first chunk of that type; nullopt without one.
std::optional<std::string> PngChunk(const std::string& png, const char* type)
{
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = Be32(png, at);
        if (png.compare(at + 4, 4, type) == 0)
            return png.substr(at + 8, length);
        at += 12 + length;
    }
    return std::nullopt;
}

// What a PNG shows: the image header's fields and the colour table as the
// file holds them, then the pixels as a PPM file (netpbm's pngtopnm) with
// the band's rows, if any, set to zero; empty if the file has no header or
// is not a picture of the band's size.
std::string PngPicture(const fs::path& png, const RowBand* band)
{
    const std::string file = ReadText(png);
    const std::optional<std::string> header = PngChunk(file, "IHDR");
    if (!header || header->size() != 13)
        return {};
    std::string ppm = RunCommand("pngtopnm '" + png.string() + "' 2>/dev/null").out;
    if (band) {
        const std::string ppmHeader =
            "P6\n" + std::to_string(band->width) + " " + std::to_string(band->height) + "\n255\n";
        const std::size_t stride = static_cast<std::size_t>(band->width) * 3;
        if (ppm.compare(0, ppmHeader.size(), ppmHeader) != 0 || ppm.size() != ppmHeader.size() + stride * band->height)
            return {};
        std::memset(ppm.data() + ppmHeader.size() + stride * band->first, 0,
                    stride * (band->last - band->first + 1));
    }
    return "IHDR" + *header + "PLTE" + PngChunk(file, "PLTE").value_or("") + ppm;
}

bool IsPng(const fs::path& file) { return file.extension() == ".png"; }

// The hash of an output as the table holds it.
std::string OutputHash(const OutputCase& c)
{
    const fs::path file = c.file;
    if (!fs::is_regular_file(file))
        return "(no file " + file.string() + ")";
    std::string shown;
    switch (c.blank) {
    case Blank::None:
        if (!IsPng(file))
            return Sha256(file);
        shown = PngPicture(file, nullptr);
        break;
    case Blank::ExportBmp: shown = BlankBmpRows(ReadText(file), kExportDateRows); break;
    case Blank::PrintBmp: shown = BlankBmpRows(ReadText(file), kPrintDateRows); break;
    case Blank::ExportPng: shown = PngPicture(file, &kExportDateRows); break;
    }
    if (shown.empty())
        return "(not a picture of the expected size: " + file.string() + ")";
    const fs::path copy = file.string() + ".shown";
    WriteBytes(copy, shown);
    return Sha256(copy);
}

// Every case of the group (the names' prefix) against the table, and no
// line of the group left without its case.
void ExpectReferenceHashes(const std::string& group, const std::vector<OutputCase>& cases)
{
    const std::map<std::string, std::string> table = ReferenceTable();
    ASSERT_FALSE(table.empty()) << "no reference table at " << PEL_REFERENCE_TABLE;
    std::map<std::string, bool> seen;
    for (const OutputCase& c : cases) {
        const std::string name = group + "/" + c.name;
        seen[name] = true;
        const std::string got = OutputHash(c);
        const auto expected = table.find(name);
        if (expected == table.end())
            ADD_FAILURE() << "case " << name << ": no reference line; got\n" << name << " " << got;
        else
            EXPECT_EQ(got, expected->second) << "case " << name << " (" << c.file << ")";
    }
    for (const auto& [name, hash] : table) {
        if (name.rfind(group + "/", 0) == 0) {
            EXPECT_TRUE(seen.count(name)) << "table line without a case: " << name;
        }
    }
}

// --- inputs ---------------------------------------------------------------

// A record pair NAME.tsp / NAME.sts of 16-bit samples from the parameter line.
void WriteRecord(const std::string& name, const std::string& parameters, const std::vector<std::int16_t>& samples)
{
    WriteBytes(name + ".tsp", parameters);
    std::string bytes(samples.size() * 2, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto word = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<char>(word & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(word >> 8);
    }
    WriteBytes(name + ".sts", bytes);
}

// Samples of a steady tone on spectral line `line`, a sweep from line
// `sweepFrom` to `sweepTo` across the record, and a little pseudo-random
// noise, in counts.
std::vector<std::int16_t> RecordSamples(int blocks, int line, double toneCounts, int sweepFrom, int sweepTo,
                                        double sweepCounts)
{
    const int count = blocks * 512;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    double phase = 0.0;
    std::uint32_t noise = 12345;
    for (int i = 0; i < count; ++i) {
        const double sweepLine = sweepFrom + (sweepTo - sweepFrom) * (static_cast<double>(i) / count);
        phase += 2.0 * std::numbers::pi * sweepLine / 1024.0;
        noise = noise * 1664525u + 1013904223u;
        const double value = toneCounts * std::sin(2.0 * std::numbers::pi * line * i / 1024.0)
            + sweepCounts * std::sin(phase) + static_cast<double>(noise >> 24) - 128.0;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

void WriteRecords()
{
    // 50000 Hz, 6.5536 counts per mV, gain 1, 0.05 mV per uPa (the unit "μPa" in GBK).
    WriteRecord("ABC1#1", "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xa6\xccPa\"",
                RecordSamples(1000, 100, 3000.0, 20, 380, 800.0));
    // 25000 Hz, 3.2768 counts per mV, gain 10, 2.5 mV per unit of strain (ε).
    WriteRecord("Fan7#3", "25000.000000,718,600,0,1,10.000000,1,2.500000,\"\xee\"",
                RecordSamples(600, 300, 12000.0, 400, 10, 4000.0));
    // 10000 Hz, gain 2, 1 mV per mV; 40 blocks, fewer samples than the columns' hop needs.
    WriteRecord("Q12#5", "10000.000000,668,40,0,1,2.000000,1,1.000000,\"mV\"",
                RecordSamples(40, 50, 200.0, 0, 200, 20000.0));
}

void WriteAudio()
{
    // 44100 Hz, 16-bit, mono: two tones.
    WriteAudioFile("take1.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2 * 44100, [](int, long f) {
        const double t = static_cast<double>(f) / 44100.0;
        return 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * t) + 0.03 * std::sin(2.0 * std::numbers::pi * 5000.0 * t);
    });
    // 8000 Hz, float, stereo: a tone on the left, a sweep beyond full scale
    // (clipped when read) on the right.
    WriteAudioFile("stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 2, 3 * 8000, [](int channel, long f) {
        const double t = static_cast<double>(f) / 8000.0;
        if (channel == 0)
            return 0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * t);
        return 1.5 * std::sin(2.0 * std::numbers::pi * (100.0 * t + 300.0 * t * t));
    });
    // 48000 Hz, 16-bit, 12 s: longer than one picture (512000 samples); the
    // tone steps up each second, so the start shows.
    WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 12 * 48000, [](int, long f) {
        const double second = static_cast<double>(f / 48000);
        return 0.3 * std::sin(2.0 * std::numbers::pi * (500.0 + 250.0 * second) * static_cast<double>(f) / 48000.0);
    });
    // 96000 Hz, 24-bit FLAC: a high tone.
    WriteAudioFile("high.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 1, 96000, Tone(20000.0, -20.0, 96000));
}

// Runs a command line in a folder of the test's, expecting success.
void RunIn(const std::string& folder, const std::string& line)
{
    const CommandOutcome run = RunCommandApart("cd '" + folder + "' && " + line);
    ASSERT_EQ(run.status, 0) << line << "\n" << run.out << run.err;
}

std::string Cli() { return PEL_CLI_PATH; }

class ReferencePictures : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(ReferencePictures, RenderOutputsAreTheReferenceBytes)
{
    WriteRecords();
    WriteAudio();
    const std::string render = Cli() + " render ";
    const char* commands[] = {
        // The export picture (1280 x 900), BMP and PNG.
        "ABC1#1.tsp -o rec-default.bmp",
        "ABC1#1.tsp --fit --colour 5 -o rec-fit-colour5.png",
        "Fan7#3.tsp --time-panel --range 10,70 --colour 1 -o rec-time-colour1.bmp",
        // The window's picture at other sizes.
        "Fan7#3.tsp --size 620x507 --colour 3 -o rec-window-colour3.bmp",
        "Q12#5.tsp --size 800x600 --time-panel --fit --colour 6 -o rec-800-colour6.png",
        "Q12#5.tsp --size 400x300 --colour 2 --range 50,50 -o rec-400-equal-colour2.bmp",
        "ABC1#1.tsp --size 620x507 --colour 4 --range 0,40 --csv rec-colour4.csv -o rec-colour4.png",
        "Fan7#3.tsp --colour 0 --csv rec-colour0.csv -o rec-colour0.bmp",
        // Audio files, in the settings' range where they are not fitted.
        "take1.wav --range 20,80 --csv take1.csv -o take1.bmp",
        "take1.wav --range 20,80 --size 620x507 --colour viridis -o take1-viridis.png",
        "stereo.wav --channel 2 --fit --colour 4 -o stereo-right.bmp",
        "stereo.wav --range 20,80 --size 700x500 --time-panel --colour magma -o stereo-left.png",
        "long.wav --start 2.5 --time-panel --range 0,60 --csv long.csv -o long.bmp",
        "high.flac --size 620x507 --colour 6 --fit -o high.bmp",
        // Audio files fitted by default, with a window, the legend, no cursor.
        "take1.wav --window hann --legend --size 620x507 --colour inferno --csv take1-hann.csv -o take1-hann.png",
        "stereo.wav --window blackman --legend --no-cursor --time-panel -o stereo-blackman.bmp",
        // Several inputs side by side into a folder.
        "ABC1#1.tsp Fan7#3.tsp Q12#5.tsp take1.wav long.wav --range 20,80 --size 620x507 --format png -o batch",
    };
    fs::create_directory("batch");
    for (const char* args : commands)
        RunIn(".", render + args);

    ExpectReferenceHashes("render", {
        {"rec-default.bmp", "rec-default.bmp", Blank::ExportBmp},
        {"rec-fit-colour5.png", "rec-fit-colour5.png", Blank::ExportPng},
        {"rec-time-colour1.bmp", "rec-time-colour1.bmp", Blank::ExportBmp},
        {"rec-window-colour3.bmp", "rec-window-colour3.bmp"},
        {"rec-800-colour6.png", "rec-800-colour6.png"},
        {"rec-400-equal-colour2.bmp", "rec-400-equal-colour2.bmp"},
        {"rec-colour4.png", "rec-colour4.png"},
        {"rec-colour4.csv", "rec-colour4.csv"},
        {"rec-colour0.bmp", "rec-colour0.bmp", Blank::ExportBmp},
        {"rec-colour0.csv", "rec-colour0.csv"},
        {"take1.bmp", "take1.bmp", Blank::ExportBmp},
        {"take1.csv", "take1.csv"},
        {"take1-viridis.png", "take1-viridis.png"},
        {"stereo-right.bmp", "stereo-right.bmp", Blank::ExportBmp},
        {"stereo-left.png", "stereo-left.png"},
        {"long.bmp", "long.bmp", Blank::ExportBmp},
        {"long.csv", "long.csv"},
        {"high.bmp", "high.bmp"},
        {"take1-hann.png", "take1-hann.png"},
        {"take1-hann.csv", "take1-hann.csv"},
        {"stereo-blackman.bmp", "stereo-blackman.bmp", Blank::ExportBmp},
        {"batch-ABC1#1.png", "batch/ABC1#1.png"},
        {"batch-Fan7#3.png", "batch/Fan7#3.png"},
        {"batch-Q12#5.png", "batch/Q12#5.png"},
        {"batch-take1.png", "batch/take1.png"},
        {"batch-long.png", "batch/long.png"},
    });
}

// A run of the signal generator, then the window, the export, the clipboard,
// the printed page, a saved record and the settings file it leaves; render
// with those settings; and a loaded record in the window and the export.
TEST_F(ReferencePictures, ScriptOutputsAreTheReferenceBytes)
{
    WriteRecords();
    fs::create_directory("gen");
    WriteBytes("gen/script.txt",
               "params name=Gen testno=3 pointno=2 path=data colour=2 from=20 to=100 time=1\n"
               "run 50\n"
               "key Right\nkey Right\nkey Up\n"
               "snapshot window.bmp\n"
               "file export.bmp\ncommand 32793\n"
               "command 32794\n"
               "file page.bmp\ncommand 57607\n"
               "command 57603\n"
               "state\n"
               "quit\n");
    RunIn("gen", Cli() + " --device 123 --clipboard-out clip.bmp script.txt > out.txt");
    RunIn("gen", Cli() + " render --settings ../ABC1#1.tsp -o settings.bmp");

    fs::create_directories("load/records");
    for (const char* ending : {".tsp", ".sts"})
        fs::copy_file(std::string("Fan7#3") + ending, std::string("load/records/Fan7#3") + ending);
    WriteBytes("load/script.txt",
               "params name=Fan testno=7 pointno=3 path=records colour=6\n"
               "command 57601\n"
               "key F9\nkey End\nkey PageUp\nkey Down\n"
               "snapshot window.bmp\n"
               "file export.bmp\ncommand 32793\n"
               "quit\n");
    RunIn("load", Cli() + " script.txt > out.txt");

    ExpectReferenceHashes("script", {
        {"gen-window.bmp", "gen/window.bmp"},
        {"gen-export.bmp", "gen/export.bmp", Blank::ExportBmp},
        {"gen-clip.bmp", "gen/clip.bmp"},
        {"gen-page.bmp", "gen/page.bmp", Blank::PrintBmp},
        {"gen-Gen3#2.tsp", "gen/data/Gen3#2.tsp"},
        {"gen-Gen3#2.sts", "gen/data/Gen3#2.sts"},
        {"gen-pel.dat", "gen/pel.dat"},
        {"gen-out.txt", "gen/out.txt"},
        {"gen-settings.bmp", "gen/settings.bmp", Blank::ExportBmp},
        {"load-window.bmp", "load/window.bmp"},
        {"load-export.bmp", "load/export.bmp", Blank::ExportBmp},
        {"load-pel.dat", "load/pel.dat"},
        {"load-out.txt", "load/out.txt"},
    });
}

} // namespace
