#pragma once

#include <string>
#include <string_view>

namespace host {

// The project's one version number ("0.6.0"), which every program's
// --version and the desktop's about box show.
const char* ProgramVersion();

// What --version prints: "PROGRAM VERSION" and a line break.
std::string VersionLine(std::string_view program);

} // namespace host
