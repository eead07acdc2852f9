#pragma once

#include <string>
#include <string_view>

// The parts of a path at its last '/': of "data/r1#2.tsp" the folder part
// is "data", the name part "r1#2.tsp" and its ending ".tsp". Paths are
// split as text; nothing is looked up on the disk.
namespace platform {

// What stands before the last '/': "" when there is none, and "" for a
// file at the root ("/a").
std::string_view FolderPart(std::string_view path);

// What stands after the last '/'; the whole path when there is none.
std::string_view NamePart(std::string_view path);

// The name part from its last '.' on, the dot included (".tsp"); "" when
// the name has no dot. A dot in a folder's name is not an ending.
std::string_view EndingPart(std::string_view path);

// The folder that holds the path's file, as a name to open: "." when the
// path has no '/', "/" for a file at the root.
std::string FolderOf(std::string_view path);

} // namespace platform
