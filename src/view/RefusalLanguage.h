#pragma once

#include "view/PELView.h"

// The language the analysis window words the analysis's refusals in (of a
// choice, a box, a selection file): the host's interface language.
inline int RefusalLanguage(const CPELView& view)
{
    return view.m_pHostApp->InterfaceLanguage();
}
