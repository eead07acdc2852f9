#pragma once

#include <ostream>
#include <string_view>

namespace host {

// What --help and --version print is the whole of what the program is
// asked for: written to `out` and sent on, or, when it cannot be, a message
// on `err` ("PROGRAM: cannot write the standard output: REASON") and a
// failure status. 0 when it was written.
int PrintInfoText(std::ostream& out, std::ostream& err, std::string_view program, std::string_view text);

} // namespace host
