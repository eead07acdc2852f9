#include "cli/render/InputList.h"

#include "cli/render/RenderTexts.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

constexpr char kStandardInput[] = "-";

std::string SystemReason(int error)
{
    return std::string(" (") + std::strerror(error) + ")";
}

// The longest name a path can be: PATH_MAX counts the closing zero byte.
constexpr std::size_t kLongestName = PATH_MAX - 1;

// The names read so far, in their order, and a set of them by name: each
// is kept once, so that memory grows only with the distinct names.
class ListedNames {
public:
    ListedNames() : m_seen(0, Hash{&m_names}, Same{&m_names}) {}
    ListedNames(const ListedNames&) = delete;
    ListedNames& operator=(const ListedNames&) = delete;

    // 0 when the name is new and now taken; else the line that named it first.
    std::size_t Take(std::string name, std::size_t lineNumber)
    {
        m_names.push_back(std::move(name));
        const auto [at, taken] = m_seen.insert(m_names.size() - 1);
        if (taken) {
            m_lines.push_back(lineNumber);
            return 0;
        }
        m_names.pop_back();
        return m_lines[*at];
    }
    std::vector<std::string> Names() && { return std::move(m_names); }

private:
    struct Hash {
        const std::vector<std::string>* names;
        std::size_t operator()(std::size_t i) const { return std::hash<std::string>{}((*names)[i]); }
    };
    struct Same {
        const std::vector<std::string>* names;
        bool operator()(std::size_t a, std::size_t b) const { return (*names)[a] == (*names)[b]; }
    };
    std::vector<std::string> m_names;
    std::vector<std::size_t> m_lines;   // where each name stands in the list
    std::unordered_set<std::size_t, Hash, Same> m_seen;
};

} // namespace

// Byte by byte, so that a line is judged while it is read: an endless
// line of /dev/zero or an endless repeat of one name stops at once.
std::optional<std::vector<std::string>> ReadInputList(std::FILE* list, const std::string& listName, int language,
                                                      std::string* error)
{
    ListedNames names;
    std::string line;
    std::size_t lineNumber = 1;
    for (;;) {
        const int c = getc_unlocked(list);
        if (c == '\0') {
            *error = Said(RenderText::ListZeroByte, language, {std::to_string(lineNumber), listName});
            return std::nullopt;
        }
        if (c != '\n' && c != EOF) {
            line += static_cast<char>(c);
            // One byte more may be the CR of the line's end.
            if (line.size() <= kLongestName + 1)
                continue;
        }
        if (line.ends_with('\r') && (c == '\n' || c == EOF))
            line.pop_back();
        if (line.size() > kLongestName) {
            *error = Said(RenderText::ListLineTooLong, language,
                          {std::to_string(lineNumber), listName, std::to_string(kLongestName)});
            return std::nullopt;
        }
        if (!line.empty()) {
            const std::size_t first = names.Take(std::move(line), lineNumber);
            if (first != 0) {
                *error = Said(RenderText::ListRepeat, language,
                              {std::to_string(lineNumber), listName, std::to_string(first)});
                return std::nullopt;
            }
        }
        line.clear();
        if (c == EOF)
            break;
        ++lineNumber;
    }
    if (std::ferror(list)) {
        *error = Said(RenderText::ListUnreadable, language, {listName, SystemReason(errno)});
        return std::nullopt;
    }
    return std::move(names).Names();
}

bool TakeListedInputs(RenderOptions& options, std::string* error)
{
    if (options.list.empty())
        return true;
    const bool standardInput = options.list == kStandardInput;
    const std::string listName =
        standardInput ? std::string(host::TextIn(kRenderTexts, RenderText::StandardInputList, options.language)) : options.list;
    std::FILE* file = standardInput ? stdin : std::fopen(options.list.c_str(), "re");
    if (!file) {
        *error = Said(RenderText::ListUnopened, options.language, {listName, SystemReason(errno)});
        return false;
    }
    std::optional<std::vector<std::string>> names = ReadInputList(file, listName, options.language, error);
    if (!standardInput)
        std::fclose(file);
    if (!names)
        return false;
    options.records.insert(options.records.begin() + static_cast<std::ptrdiff_t>(options.listAt),
                           std::make_move_iterator(names->begin()), std::make_move_iterator(names->end()));
    if (options.records.empty()) {
        *error = Said(RenderText::ListEmpty, options.language, {listName});
        return false;
    }
    return true;
}
