#pragma once

#include <optional>
#include <string>

// The input types of a channel: the text the dialog shows and the code of
// the channel table (ChannelSetupBlock::m_dInputType), with the capability
// bit that offers it (0: always offered).
struct InputType {
    const char* text;
    int code;
    int capsBit;
};

inline constexpr InputType kInputTypes[] = {
    {"电压", 0, 0},
    {"ICP", 1, 0x08},
    {"电荷", 2, 0x10},
    {"应变", 4, 0x20},
};

// The text of a table code; nothing for a code no type has.
inline const char* InputTypeText(int code)
{
    for (const InputType& type : kInputTypes)
        if (type.code == code)
            return type.text;
    return nullptr;
}

// The table code of a text, compared byte for byte; nothing for another text.
inline std::optional<double> InputTypeCode(const std::string& text)
{
    for (const InputType& type : kInputTypes)
        if (text == type.text)
            return type.code;
    return std::nullopt;
}
