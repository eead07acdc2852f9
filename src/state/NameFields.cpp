/*
 * Searches the whole name for either byte; an empty name passes.
 */
#include "state/NameFields.h"

bool IsFileNamePart(std::string_view name)
{
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
