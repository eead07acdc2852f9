/*
 * Parses an INI text into a list of sections, answers lookups from it and writes it back in the
 * same order. The list holds the content; a map from lower-case names to positions in it finds a
 * section, and the two must grow together. Loading and setting both add sections through
 * FindOrAdd, which keeps them in step. Reading and replacing the file is left to the kept-file
 * functions, which may decline.
 */
#include "platform/files/IniFile.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

namespace {

// Section and key names compare without regard to ASCII case, as profile
// names always have.
bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The key of a section name in the index: ASCII letters in lower case.
std::string Lowered(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

// Lines before the first section and lines that are neither a section nor a
// "key=value" pair are skipped; comments are not kept for saving.
bool IniFile::Load(const std::string& path)
{
    // Emptied before the read, so that a failed load leaves no entries of an earlier file behind.
    m_sections.clear();
    m_index.clear();
    const KeptRead read = ReadKeptFile(path, kMaxFileBytes);
    m_loaded = read.file;
    if (!read.content)
        return false;

    const std::string_view text = *read.content;
    Section* current = nullptr;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        // For a last line without a newline this goes one past the end of the text, which ends the
        // loop.
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // "[a]" has its bracket at 2 and gives one character from 1, "a"; without a closing
            // bracket the rest of the line is the name. A section that appears again continues the
            // first one of that name. Adding a section may move the others, so current is always
            // taken afresh here.
            current = &FindOrAdd(Trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Split at the first '=', so "a=b=c" gives the key "a" and the value "b=c".
        if (current && equals != std::string_view::npos)
            current->entries.emplace_back(std::string(Trimmed(line.substr(0, equals))),
                                          std::string(Trimmed(line.substr(equals + 1))));
    }
    return true;
}

Rewritten IniFile::Save(const std::string& path) const
{
    std::string text;
    for (const Section& section : m_sections) {
        text += '[';
        text += section.name;
        text += "]\n";
        for (const auto& [key, value] : section.entries) {
            text += key;
            text += '=';
            text += value;
            text += '\n';
        }
    }
    return RewriteKeptFile(path, text, kMaxFileBytes);
}

// With a key given twice, the first one counts.
std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    if (const Section* found = Find(section))
        for (const auto& [name, value] : found->entries)
            if (SameName(name, key))
                return value;
    return std::nullopt;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Get(section, key);
    if (!value)
        return defaultValue;
    // Trimmed here because Set stores a value as given, with any spaces around it; only Load
    // trims.
    return ParseInt(Trimmed(*value), kProfileInteger).value_or(defaultValue);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    Section* target = &FindOrAdd(section);
    // Changes the first entry of that name, the one Get returns, and keeps its place and the
    // spelling of its key.
    for (auto& [name, current] : target->entries) {
        if (SameName(name, key)) {
            current = value;
            return;
        }
    }
    target->entries.emplace_back(std::string(key), std::string(value));
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value)
{
    Set(section, key, std::to_string(value));
}

IniFile::Section* IniFile::Find(std::string_view section)
{
    return const_cast<Section*>(std::as_const(*this).Find(section));
}

const IniFile::Section* IniFile::Find(std::string_view section) const
{
    const auto found = m_index.find(Lowered(section));
    return found == m_index.end() ? nullptr : &m_sections[found->second];
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section)
{
    // The size before the push is the position the new section will get. Positions stay right when
    // the vector grows, but the returned reference holds only until the next section is added.
    const auto [found, added] = m_index.try_emplace(Lowered(section), m_sections.size());
    if (added)
        m_sections.push_back(Section{std::string(section), {}});
    return m_sections[found->second];
}

} // namespace platform
