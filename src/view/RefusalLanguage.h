#pragma once

#include "platform/text/LanguageText.h"

// The language the module's window words the analysis's refusals in (of a
// choice, a box, a selection file): English, as its own refusals beside
// them ("--level dbfs ...", "there is no picture ...") are.
inline constexpr int kRefusalLanguage = platform::kEnglish;
