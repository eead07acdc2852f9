#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file that the program rewrites of its own accord (its settings, a
// profile, a channel table) belongs to its user first. One the user cannot
// read would lose its content to the program's defaults; one the user marked
// read-only pins settings on purpose. Either is left as it is.
//
// The permission bits say what the user wants, whoever runs the program:
// the super-user, whom the system lets read and write anything, goes by the
// owner's bits; anyone else by what the system allows them.
enum class KeptState {
    Absent,       // nothing there: may be created
    Free,         // may be read and replaced
    ReadOnly,     // read, and kept without a word
    Unreadable,   // not read, kept, and the user is told why
};

struct KeptFile {
    KeptState state = KeptState::Absent;
    std::string reason;   // Unreadable: why, for a message ("没有权限")
};

// How the file at path stands. One longer than maxBytes counts as
// unreadable: it cannot be read whole.
KeptFile ExamineKeptFile(const std::string& path, std::uint64_t maxBytes);

// The whole content, unless the file is absent or unreadable (a read that
// fails makes it unreadable too).
struct KeptRead {
    KeptFile file;
    std::optional<std::string> content;
};
KeptRead ReadKeptFile(const std::string& path, std::size_t maxBytes);

// Replaces the file by data, whole or not at all and flushed to the disk,
// unless it is to be kept.
struct Rewritten {
    enum class Outcome { Written, KeptReadOnly, KeptUnreadable, Failed };
    Outcome outcome = Outcome::Failed;
    std::string reason;   // KeptUnreadable and Failed: why
    explicit operator bool() const { return outcome == Outcome::Written; }
};
Rewritten RewriteKeptFile(const std::string& path, std::string_view data, std::uint64_t maxBytes);

} // namespace platform
