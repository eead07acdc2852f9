#pragma once

#include "cli/render/RenderOptions.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The names of a list of inputs, one a line, as ls -1, find or a
// spreadsheet write them: a line's ending CR (of CR LF line ends) is
// dropped, an empty line is skipped, and the rest of a line, spaces and all,
// is the name. A name holding a line feed cannot be listed. Refused at
// once, by their line: a zero byte (a list of find -print0), a line longer
// than a path can be, and a name that an earlier line gave. nullopt with
// *error set when the list is refused or cannot be read; listName names it
// in the message, which is in the interface language.
std::optional<std::vector<std::string>> ReadInputList(std::FILE* list, const std::string& listName, int language,
                                                      std::string* error);

// Puts the names of the list --from names (a file, or "-" for standard
// input) among the inputs, where --from stood. false with *error set when
// the list cannot be read, or when there is no input at all.
bool TakeListedInputs(RenderOptions& options, std::string* error);
