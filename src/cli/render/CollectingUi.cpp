/*
 * Answers each message box at once, so the work never waits, and keeps its text in order of
 * arrival; captions are dropped.
 */
#include "cli/render/CollectingUi.h"

platform::MessageAnswer CollectingUi::MessageBox(std::string_view text, std::string_view,
                                                 platform::MessageButtons buttons)
{
    m_messages.emplace_back(text);
    return buttons == platform::MessageButtons::YesNo || buttons == platform::MessageButtons::YesNoCancel
        ? platform::MessageAnswer::Yes
        : platform::MessageAnswer::Ok;
}
