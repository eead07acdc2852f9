/*
 * Ends the process through _exit, skipping atexit handlers and stdio flushing, except under
 * sanitizers.
 */
#include "platform/system/QuickExit.h"

#include "platform/speed/Sanitizers.h"

#include <cstdlib>

#include <unistd.h>

namespace platform {

void ExitQuickly(int status)
{
    if constexpr (kUnderSanitizer)
        std::exit(status);
    else
        _exit(status);
}

} // namespace platform
