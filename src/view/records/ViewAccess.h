#pragma once

#include "platform/window/Ui.h"
#include "records/RecordName.h"

#include <string_view>

class CPELView;

// What the record commands take from their view.

// The record that the view's identification names.
TestRecordId RecordIdOf(const CPELView& view);

// A message box through the view's front end, with no caption of the
// module's own. Without a front end the box answers with its first button,
// as pressing Enter would.
platform::MessageAnswer ShowMessage(const CPELView& view, std::string_view text,
                                    platform::MessageButtons buttons = platform::MessageButtons::Ok,
                                    std::string_view caption = {});
