// The PDF file of a headless print, read back with poppler's tools
// (poppler-utils, installed by scripts/setup) as a PDF viewer sees it, and
// netpbm's pngtopnm.

#include "cli/headless/PdfWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Undoes PDF run-length coding. A length byte below 128 is followed by length + 1 bytes to copy,
// one above 128 by a single byte to repeat 257 - length times, and 128 ends the data. So 129 9 254
// 9 128 gives 128 + 3 = 131 nines.
std::vector<unsigned char> RunLengthDecode(const std::vector<unsigned char>& coded)
{
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < coded.size();) {
        const unsigned length = coded[i++];
        if (length == 128)
            break;
        if (length < 128) {
            out.insert(out.end(), coded.begin() + static_cast<std::ptrdiff_t>(i),
                       coded.begin() + static_cast<std::ptrdiff_t>(i + length + 1));
            i += length + 1;
        } else {
            out.insert(out.end(), 257 - length, coded[i++]);
        }
    }
    return out;
}

// Returns a command's standard output. A command that ends with an error has its text marked
// "(failed)", which also stops Rendered from reading it as an image.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    // Appended by count, because image data may contain zero bytes.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? out : "(failed) " + out;
}

// A page as poppler's cairo renderer draws it at the resolution it was
// written with (pdftoppm smooths images even at their own size).
std::optional<platform::Bitmap> Rendered(const std::string& pdf, int page, int dpi)
{
    const std::string number = std::to_string(page);
    const std::string ppm = Output("pdftocairo -png -singlefile -r " + std::to_string(dpi) + " -f " + number
                                   + " -l " + number + " '" + pdf + "' rendered 2>/dev/null"
                                   + " && pngtopnm rendered.png 2>/dev/null");
    int width = 0, height = 0, maxValue = 0, header = 0;
    // %n stores the length of the header and is not counted among the three results. One blank
    // separates the header from the pixels, three bytes each: for 150 by 75 that is 13 + 1 + 33750
    // bytes. Any other size means the rendering failed or was cut short.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &header) != 3
        || ppm.size() != static_cast<std::size_t>(header) + 1 + 3u * width * height)
        return std::nullopt;
    platform::Bitmap bitmap(width, height);
    const unsigned char* rgb = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3)
            bitmap.Set(x, y, static_cast<platform::Pixel>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]));
    return bitmap;
}

TEST(RunLength, CodesRunsAndLiteralsWithTheEndMark)
{
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(cli::RunLengthEncode({}), (Bytes{128}));
    EXPECT_EQ(cli::RunLengthEncode({7}), (Bytes{0, 7, 128}));
    EXPECT_EQ(cli::RunLengthEncode({5, 5, 5}), (Bytes{254, 5, 128}));
    // The pair of twos stays inside the literal (2 means three bytes: 1 2 2), while three equal
    // bytes make a run, 257 - 254 = 3.
    EXPECT_EQ(cli::RunLengthEncode({1, 2, 2, 3, 3, 3}), (Bytes{2, 1, 2, 2, 254, 3, 128}));
    // A run holds at most 128 bytes, coded as 129, so the other three nines need a run of their
    // own.
    EXPECT_EQ(cli::RunLengthEncode(Bytes(131, 9)), (Bytes{129, 9, 254, 9, 128}));
    EXPECT_EQ(cli::RunLengthEncode(Bytes(130, 9)), (Bytes{129, 9, 1, 9, 9, 128}));   // two are a literal
}

TEST(RunLength, DecodesToWhatWasCoded)
{
    std::vector<std::vector<unsigned char>> inputs = {std::vector<unsigned char>(1000, 0xFF)};
    std::vector<unsigned char> mixed;
    // Seven bytes of 200 alternate with fourteen changing ones, so runs and literals keep
    // following each other.
    for (int i = 0; i < 5000; ++i)
        mixed.push_back(static_cast<unsigned char>((i / 7) % 3 == 0 ? 200 : i * 31));
    inputs.push_back(mixed);
    std::vector<unsigned char> literal;
    // No two neighbours are equal, so the 300 bytes are all literal and must be split, since one
    // literal holds at most 128.
    for (int i = 0; i < 300; ++i)
        literal.push_back(static_cast<unsigned char>(i));
    inputs.push_back(literal);
    for (const auto& input : inputs)
        EXPECT_EQ(RunLengthDecode(cli::RunLengthEncode(input)), input) << input.size();
}

TEST(PdfWriter, PagesReadBackPixelForPixel)
{
    TempCurrentDir dir;
    std::vector<platform::Bitmap> pages;
    // k shifts the pattern and the colours, so the two pages differ and swapped pages would be
    // noticed.
    for (int k = 0; k < 2; ++k) {
        platform::Bitmap page(150, 75, 0xFFFFFF);
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 150; ++x)
                if ((x / 10 + y / 5 + k) % 3 == 0)
                    page.Set(x, y, static_cast<platform::Pixel>(x * 1000 + y * 77 + k));
        pages.push_back(page);
    }
    // At 150 dots per inch, 150 by 75 pixels are 1 by 0.5 inch, which is the 72 by 36 points
    // expected from pdfinfo.
    ASSERT_TRUE(cli::WritePdf("out.pdf", pages, 150));

    const std::string info = Output("pdfinfo out.pdf 2>&1");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       72 x 36 pts"), std::string::npos) << info;
    EXPECT_EQ(info.find("Syntax Error"), std::string::npos) << info;
    for (int k = 0; k < 2; ++k) {
        const std::optional<platform::Bitmap> rendered = Rendered("out.pdf", k + 1, 150);
        ASSERT_TRUE(rendered) << "pdftocairo (poppler-utils) could not render page " << k + 1;
        EXPECT_TRUE(*rendered == pages[static_cast<std::size_t>(k)]) << "page " << k + 1;
    }
}

TEST(PdfWriter, RefusesWhatItCannotWrite)
{
    TempCurrentDir dir;
    EXPECT_FALSE(cli::WritePdf("none.pdf", {}, 300));
    EXPECT_FALSE(cli::WritePdf("missing/out.pdf", {platform::Bitmap(2, 2)}, 300));
    // /dev/full can be opened but takes no data, so this failure appears only while the file is
    // being written out.
    EXPECT_FALSE(cli::WritePdf("/dev/full", {platform::Bitmap(200, 200)}, 300));
}

TEST(PdfWriter, DoesNotWriteThroughAnotherUsersLinkInASharedFolder)
{
    TempCurrentDir dir;
    std::filesystem::create_directory("shared");
    // Set separately because the process's umask may strip bits when the folder is created. 01777
    // is writable by everyone with the sticky bit, as /tmp is.
    ASSERT_EQ(chmod("shared", 01777), 0);
    std::ofstream("victim") << "victim's";
    // The target is absolute because a relative one would be looked up from inside "shared".
    std::filesystem::create_symlink(std::filesystem::absolute("victim"), "shared/out.pdf");
    // lchown changes the owner of the link itself; chown would follow it to the victim file.
    if (geteuid() != 0 || lchown("shared/out.pdf", 65534, 65534) != 0)
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    EXPECT_FALSE(cli::WritePdf("shared/out.pdf", {platform::Bitmap(2, 2)}, 300));
    std::ifstream in("victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim's");
}

} // namespace
