/*
 * Turns a text list of names into inputs for a render. TakeListedInputs opens the file or takes
 * standard input, has ReadInputList collect the names, and splices them into the options' records.
 * A failure on either level returns with the reason in *error, and a list that fails to read
 * leaves the records as they were.
 */
#include "cli/render/InputList.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr char kStandardInput[] = "-";

std::string SystemReason(int error)
{
    return std::string(" (") + std::strerror(error) + ")";
}

// getline's buffer, which it grows as the lines need.
struct LineBuffer {
    // Starts null with capacity 0, which makes getline allocate; it must be freed even after a
    // failed read, and copying is barred since two owners would free it twice.
    char* data = nullptr;
    std::size_t capacity = 0;
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data); }
};

} // namespace

std::optional<std::vector<std::string>> ReadInputList(std::FILE* list, const std::string& listName,
                                                      std::string* error)
{
    std::vector<std::string> names;
    LineBuffer buffer;
    std::size_t lineNumber = 0;
    for (ssize_t length; (length = getline(&buffer.data, &buffer.capacity, list)) >= 0;) {
        ++lineNumber;
        // The length comes from getline, not from strlen, so a zero byte inside the line stays
        // visible to the check below.
        std::string_view line(buffer.data, static_cast<std::size_t>(length));
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        // Tested after the LF is gone, since CR comes before it: "a.wav\r\n" becomes "a.wav".
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) {
            *error = "--from: line " + std::to_string(lineNumber) + " of the list " + listName
                + " holds a zero byte (the names go one a line)";
            return std::nullopt;
        }
        if (!line.empty())
            names.emplace_back(line);
    }
    // getline returns -1 at the end and on an error alike; the stream's error flag tells them
    // apart.
    if (std::ferror(list)) {
        *error = "--from: cannot read the list " + listName + SystemReason(errno);
        return std::nullopt;
    }
    return names;
}

bool TakeListedInputs(RenderOptions& options, std::string* error)
{
    if (options.list.empty())
        return true;
    const bool standardInput = options.list == kStandardInput;
    const std::string listName = standardInput ? "on standard input" : options.list;
    std::FILE* file = standardInput ? stdin : std::fopen(options.list.c_str(), "re");
    if (!file) {
        *error = "--from: cannot open the list " + listName + SystemReason(errno);
        return false;
    }
    std::optional<std::vector<std::string>> names = ReadInputList(file, listName, error);
    // Standard input is not ours to close.
    if (!standardInput)
        std::fclose(file);
    if (!names)
        return false;
    // With records a, b and listAt 1, a list of x, y gives a, x, y, b. listAt must not exceed the
    // number of records.
    options.records.insert(options.records.begin() + static_cast<std::ptrdiff_t>(options.listAt),
                           std::make_move_iterator(names->begin()), std::make_move_iterator(names->end()));
    if (options.records.empty()) {
        *error = "no record given: the list " + listName + " names none";
        return false;
    }
    return true;
}
