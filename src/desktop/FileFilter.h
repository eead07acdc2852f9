#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The filters of a file dialog request, "Description|*.a;*.b|...||", in the
// form Qt's file dialog takes: "Description (*.a *.b)". A description that
// already ends with its patterns in parentheses is kept as it is. An empty
// or malformed request gives no filter (every file is shown).
std::vector<std::string> QtFileFilters(std::string_view filter);

} // namespace desktop
