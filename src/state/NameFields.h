#pragma once

#include <string_view>

// The test name, test number and point number make the file name of a
// record. A '/' in one would put the record into another folder, a zero
// byte would cut the name short: such a name is refused, wherever it comes
// from. The data path is the user's choice of folder and takes any text.
bool IsFileNamePart(std::string_view name);

// The names of the three fields, as the parameter dialog labels them.
inline constexpr const char* kTestNameLabel = "文件名";
inline constexpr const char* kTestNoLabel = "试验号";
inline constexpr const char* kPointNoLabel = "测点号";
