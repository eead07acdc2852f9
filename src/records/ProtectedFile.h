#pragma once

#include <string>

// A file that the user has marked read-only, or may not write, is theirs
// to keep: a record's writer does not replace it, though the folder would
// allow it.
bool IsProtectedFile(const std::string& path);
