#pragma once

namespace platform {

// Ends a process whose work is done and whose output is written and closed.
// Taking it apart piece by piece (joining the kept threads, unmapping the
// big buffers, the libraries' own clean-up) adds about 2.5 ms to a 13 ms
// "pel-cli render" of one record; the system does it at once. Under the
// sanitizers the process ends through exit, so that the leak check sees
// the whole path.
[[noreturn]] void ExitQuickly(int status);

} // namespace platform
