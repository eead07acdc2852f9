#pragma once

#include <string>
#include <vector>

namespace platform::audio {

// What the audio server has for wave-input device 0 to record from, so
// that a missing device can be told apart from a missing server and the
// user sees the names to choose from.
struct SourceList {
    bool serverAnswers = false;
    std::string wanted;                 // the source asked for; empty: the server's default
    bool wantedFound = false;
    std::vector<std::string> sources;   // every source of the server, by name, in its order
};

SourceList ListSoundSources();

} // namespace platform::audio
