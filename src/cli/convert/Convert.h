#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// "pel-cli convert IN OUT": a record to a WAV or FLAC file and back
// (ConvertOptions.h). Returns the exit status.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
