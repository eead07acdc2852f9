#pragma once

#include <optional>
#include <string>
#include <string_view>

// A record's parameter file carried in an audio file's comment, so that the
// record can be made again from the audio file byte for byte. The comment
// is the prefix, then the file's bytes, each outside printable ASCII and
// each '%' as %XX (two upper-case hex digits): plain ASCII text whatever
// the file holds (GBK, DOS unit symbols), as every tag format takes it.
//
//   pel record .tsp: 50000.000000,668,1000,0,1,1.000000,1,0.050000,"%A6%CCPa"
inline constexpr std::string_view kParameterTagPrefix = "pel record .tsp: ";

std::string ParameterComment(std::string_view parameterFile);

// The parameter file that such a comment carries; nothing for any other text.
std::optional<std::string> ParameterFileOfComment(std::string_view comment);
