/*
 * Prints a text and turns a failed write into an exit status.
 */
#include "host/InfoText.h"

#include <cerrno>
#include <cstring>

namespace host {

namespace {

constexpr int kExitFailure = 1;

} // namespace

int PrintInfoText(std::ostream& out, std::ostream& err, std::string_view program, std::string_view text)
{
    // Cleared so that an older error is not reported as the reason; EIO stands in when none is
    // set.
    errno = 0;
    out << text;
    out.flush();
    if (out)
        return 0;
    const int reason = errno != 0 ? errno : EIO;
    err << program << ": cannot write the standard output: " << std::strerror(reason) << '\n';
    return kExitFailure;
}

} // namespace host
