/*
 * Forms the --version line from the build's PEL_VERSION text.
 */
#include "host/Version.h"

namespace host {

const char* ProgramVersion()
{
    return PEL_VERSION;
}

std::string VersionLine(std::string_view program)
{
    return std::string(program) + " " + ProgramVersion() + "\n";
}

} // namespace host
