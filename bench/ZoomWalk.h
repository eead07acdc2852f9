#pragma once

#include <string>

namespace bench {

// "--zoom FILE": a fixed walk of zoom and pan steps through the audio file
// in an analysis window, each timed until the picture is on the screen;
// its last line "zoom steps 200: p50 X ms, p95 Y ms, peak RSS Z MB". The
// program's exit status.
int RunZoomWalk(const std::string& path);

} // namespace bench
