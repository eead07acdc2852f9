#include "module/SoundDoc.h"

bool CSoundDoc::OnNewDocument()
{
    return platform::Document::OnNewDocument();
}

// Never reads or writes: the archive stays untouched either way.
void CSoundDoc::Serialize(platform::Archive&) {}
