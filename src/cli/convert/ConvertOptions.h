#pragma once

#include "platform/media/AudioEncode.h"
#include "records/RecordName.h"

#include <optional>
#include <string>
#include <vector>

// What "pel-cli convert" is asked for: a record to an audio file, or an
// audio file to a record, as the names of IN and OUT tell.
struct ConvertOptions {
    std::string input;
    std::string output;
    std::optional<platform::AudioContainer> container;   // record to audio: by OUT's ending
    std::optional<TestRecordId> record;                  // the record: IN's or OUT's
    bool toAudio = false;
    bool inUnit = false;    // --float: 32-bit floats in the record's unit
    int channel = 0;        // --channel N (1 on the command line): an audio file's channel
    bool force = false;     // --force: OUT may be replaced
    int language = 0;       // --language N: the messages', 0 Chinese or 1 English
};

// The arguments after "convert"; nullopt with *error set for a bad command line.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, std::string* error);

extern const char kConvertUsage[];
