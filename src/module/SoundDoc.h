#pragma once

#include "platform/window/DocTemplate.h"

// The document of an analysis window. It holds nothing: the view carries
// the whole analysis, and records are loaded and saved by view commands.
class CSoundDoc : public platform::Document {
public:
    bool OnNewDocument() override;
    void Serialize(platform::Archive& archive) override;
};
