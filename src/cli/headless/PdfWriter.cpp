/*
 * Turns page bitmaps into a PDF with one full-page image per page. WritePdf drives everything: it
 * works out object numbers and page sizes, while PdfFile writes the objects in order and notes the
 * byte offset of each for the table at the end. Pixels pass through RgbRows and then
 * RunLengthEncode before they become a stream. A failed write isn't checked where it happens; it
 * stays in the output stream's state and comes out as the result of Finish, which has to be the
 * last call.
 */
#include "cli/headless/PdfWriter.h"

#include "platform/files/PlantedLink.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <span>

namespace cli {

namespace {

constexpr std::size_t kMaxRun = 128;
constexpr unsigned char kEndOfData = 128;

// A number as PDF writes it: no exponent, no locale.
std::string Number(double value)
{
    char buffer[64];
    // Fixed format with four places guarantees a decimal point, and the trimming relies on it: 612
    // becomes "612.0000", then "612.", then "612". Without the point, 100 would be cut down to
    // "1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Packs the rows from y = 0 on without padding, three bytes a pixel; bits 24 and up of a pixel are
// dropped.
std::vector<unsigned char> RgbRows(const platform::Bitmap& page)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(page.Width()) * page.Height() * 3);
    for (int y = 0; y < page.Height(); ++y)
        for (const platform::Pixel p : std::span(page.Row(y), static_cast<std::size_t>(page.Width()))) {
            rgb.push_back(static_cast<unsigned char>(p >> 16));
            rgb.push_back(static_cast<unsigned char>(p >> 8));
            rgb.push_back(static_cast<unsigned char>(p));
        }
    return rgb;
}

// Objects are numbered from 1 in the order written; the cross-reference
// table at the end gives each one's byte offset.
class PdfFile {
public:
    // Another user's link planted in a shared folder is not written through.
    explicit PdfFile(const std::string& path)
    {
        if (!platform::PlantedLink(path))
            m_out.open(path, std::ios::binary | std::ios::trunc);
    }

    bool IsOpen() const { return m_out.is_open(); }
    // The four bytes above 127 in the second line mark the file as binary for tools that would
    // otherwise treat it as text.
    void Header() { Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }
    void Object(int number, const std::string& body)
    {
        Begin(number);
        Write(body + "\nendobj\n");
    }
    void Stream(int number, const std::string& dictionary, const std::vector<unsigned char>& data)
    {
        Begin(number);
        Write("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
        m_out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        Write("\nendstream\nendobj\n");
    }
    bool Finish(int root)
    {
        // Taken before the table is written, since startxref must point at the word "xref".
        const std::streamoff xref = m_out.tellp();
        // Sizes are one more than the objects written because entry 0, the head of the free list,
        // counts too.
        Write("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
        for (const std::streamoff offset : m_offsets) {
            char entry[32];
            // Each entry must be exactly 20 bytes, the space before the newline included, as
            // readers find an entry by multiplying.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
            Write(entry);
        }
        Write("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root "
              + std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        // Closing flushes what is still buffered, so a full disk may show only here; the state is
        // read afterwards.
        m_out.close();
        return !m_out.fail();
    }

private:
    void Begin(int number)
    {
        // Grows the table to the highest number seen. A number skipped for good would keep offset
        // 0 and still be listed as in use.
        if (static_cast<std::size_t>(number) > m_offsets.size())
            m_offsets.resize(static_cast<std::size_t>(number));
        m_offsets[static_cast<std::size_t>(number) - 1] = m_out.tellp();
        Write(std::to_string(number) + " 0 obj\n");
    }
    void Write(const std::string& text) { m_out.write(text.data(), static_cast<std::streamsize>(text.size())); }

    std::ofstream m_out;
    std::vector<std::streamoff> m_offsets;
};

} // namespace

// A length byte of 0 to 127 announces that many plus one literal bytes, 129 to 255 a byte repeated
// 257 minus it times. So 7 7 7 7 1 2 becomes 253 7, 1 1 2, 128. Empty input gives the end mark
// alone.
std::vector<unsigned char> RunLengthEncode(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> out;
    const std::size_t n = bytes.size();
    auto runAt = [&](std::size_t i) {
        std::size_t run = 1;
        while (i + run < n && run < kMaxRun && bytes[i + run] == bytes[i])
            ++run;
        return run;
    };
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = runAt(i);
        // A pair stays literal, since coding it saves nothing and would split the literal around
        // it. Runs of 3 to 128 give 254 down to 129, so never the end mark.
        if (run >= 3) {
            out.push_back(static_cast<unsigned char>(257 - run));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run worth coding.
        const std::size_t start = i;
        // The first pass always advances, as the run at start was just found shorter than 3; the
        // length byte below therefore can't wrap under zero.
        while (i < n && i - start < kMaxRun && runAt(i) < 3)
            ++i;
        out.push_back(static_cast<unsigned char>(i - start - 1));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    out.push_back(kEndOfData);
    return out;
}

// Objects: 1 catalogue, 2 page tree, then for page k (from 0) the page
// 3 + 3k, its content 4 + 3k and its image 5 + 3k.
bool WritePdf(const std::string& path, const std::vector<platform::Bitmap>& pages, int dpi)
{
    // Refused before the file is opened, so an existing file at the path keeps its contents.
    if (pages.empty() || dpi <= 0)
        return false;
    PdfFile pdf(path);
    if (!pdf.IsOpen())
        return false;
    pdf.Header();
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t k = 0; k < pages.size(); ++k)
        kids += std::to_string(3 + 3 * k) + " 0 R ";
    // Names pages that aren't written yet, which works because their numbers follow from k: two
    // pages give "3 0 R 6 0 R ".
    pdf.Object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");

    for (std::size_t k = 0; k < pages.size(); ++k) {
        const platform::Bitmap& page = pages[k];
        const int number = static_cast<int>(3 + 3 * k);
        // Pixels to points of 1/72 inch: 1240 pixels at 150 dpi make 595.2.
        const std::string width = Number(page.Width() * 72.0 / dpi);
        const std::string height = Number(page.Height() * 72.0 / dpi);
        pdf.Object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height
                               + "] /Resources << /XObject << /Page " + std::to_string(number + 2)
                               + " 0 R >> >> /Contents " + std::to_string(number + 1) + " 0 R >>");
        // An image is drawn into a unit square, so the matrix stretches it to the whole page.
        const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Page Do Q";
        pdf.Stream(number + 1, "", {content.begin(), content.end()});
        pdf.Stream(number + 2,
                   "/Type /XObject /Subtype /Image /Width " + std::to_string(page.Width()) + " /Height "
                       + std::to_string(page.Height())
                       + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /RunLengthDecode",
                   RunLengthEncode(RgbRows(page)));
    }
    return pdf.Finish(1);
}

} // namespace cli
