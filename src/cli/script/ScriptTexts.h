#pragma once

#include "host/OwnTexts.h"

// What pel-cli says of a script's line it cannot do, in both interface
// languages ("{}": a value, host::Filled). The command words and field
// names are the script's own and stay as they are.
enum class ScriptText {
    Failed,               // {} the line, {} the reason
    UnknownCommand,       // {} the line
    UnknownKey,           // {} the key's name
    ClickPoint,           // {} the arguments
    CommandId,            // {} the arguments
    CommandStartsRun,     // {} the command id
    NotACommand,          // {} the command id
    NoParamsDialog,
    AnswerWord,           // {} the word
    ColourKey,            // {} the pair
    ColourValue,          // {} the pair
    ColoursMissing,
    FileMissing,
    SnapshotMissing,
    SnapshotUnwritten,    // {} the path, {} the reason
    RunBlocks,            // {} the arguments
    WaitMilliseconds,     // {} the arguments
    QuoteOpen,            // {} the arguments
    ControlHidden,        // {} the field
    NoSuchEntry,          // {} the field, {} the entry
    DialogClosed,         // {} the field
    NoSuchControl,        // {} the field
    UnknownField,         // {} the name, {} the fields there are
    FieldNumber,          // {} the field, {} the value
    FieldZeroOrOne,       // {} the field, {} the value
};

inline constexpr host::TextRow<ScriptText> kScriptTexts[] = {
    {ScriptText::Failed, "{}：失败：{}", "{}: failed: {}"},
    {ScriptText::UnknownCommand, "未知命令：{}", "unknown command: {}"},
    {ScriptText::UnknownKey, "key：未知键名 '{}'（Right、Left、Up、Down、PageUp、PageDown、Home、End 或 F9）",
     "key: unknown key name '{}' (Right, Left, Up, Down, PageUp, PageDown, Home, End or F9)"},
    {ScriptText::ClickPoint, "click：应为两个整数 X Y：{}", "click: expected two integers X Y: {}"},
    {ScriptText::CommandId, "command：应为命令号：{}", "command: expected a command id: {}"},
    {ScriptText::CommandStartsRun, "command：{} 开始的分析只能由单击结束；请改用 run N",
     "command: {} starts a run that only a click ends; use run N instead"},
    {ScriptText::NotACommand, "command：{} 不是分析窗口的命令", "command: {} is not a command of the analysis window"},
    {ScriptText::NoParamsDialog, "params：分析窗口没有打开参数对话框", "params: the analysis window opened no parameter dialog"},
    {ScriptText::AnswerWord, "answer：应为 ok、yes、no 或 cancel：{}", "answer: expected ok, yes, no or cancel: {}"},
    {ScriptText::ColourKey,
     "colours：应为 KEY=0xBBGGRR，KEY 是 clrBk、clrWaveBk、clrWaveLine、clrWaveFill、clrAxis、clrGrid、clrText、"
     "clrCursor 之一：{}",
     "colours: expected KEY=0xBBGGRR with KEY one of clrBk, clrWaveBk, clrWaveLine, clrWaveFill, clrAxis, clrGrid, "
     "clrText, clrCursor: {}"},
    {ScriptText::ColourValue, "colours：应为颜色 0x000000 到 0xFFFFFF（蓝、绿、红）：{}",
     "colours: expected a colour 0x000000 to 0xFFFFFF (blue, green, red): {}"},
    {ScriptText::ColoursMissing, "colours：应为 KEY=0xBBGGRR ...", "colours: expected KEY=0xBBGGRR ..."},
    {ScriptText::FileMissing, "file：应为路径或 'cancel'", "file: expected a path or 'cancel'"},
    {ScriptText::SnapshotMissing, "snapshot：应为文件路径", "snapshot: expected a file path"},
    {ScriptText::SnapshotUnwritten, "snapshot：不能写入 {}（{}）", "snapshot: cannot write {} ({})"},
    {ScriptText::RunBlocks, "run：应为块数，5 的倍数（分析在一次泵送时停止）：{}",
     "run: expected a number of blocks, a multiple of 5 (the run stops at a pump): {}"},
    {ScriptText::WaitMilliseconds, "wait：应为毫秒数：{}", "wait: expected milliseconds: {}"},
    {ScriptText::QuoteOpen, "params：双引号没有闭合：{}", "params: a double quote is not closed: {}"},
    {ScriptText::ControlHidden, "params：{}：该控件没有显示（声卡或设置不提供它）",
     "params: {}: the control is not shown (the card or the settings do not offer it)"},
    {ScriptText::NoSuchEntry, "params：{}：列表中没有第 {} 项", "params: {}: the list has no entry {}"},
    {ScriptText::DialogClosed, "params：{}：对话框已经关闭", "params: {}: the dialog has already closed"},
    {ScriptText::NoSuchControl, "params：{}：对话框没有这个控件", "params: {}: the dialog has no such control"},
    {ScriptText::UnknownField, "params：未知字段 '{}'（应为 FIELD=VALUE，字段是 {} 之一）",
     "params: unknown field '{}' (expected FIELD=VALUE with a field of {})"},
    {ScriptText::FieldNumber, "params：{}：应为数字：{}", "params: {}: expected a number: {}"},
    {ScriptText::FieldZeroOrOne, "params：{}：应为 0 或 1：{}", "params: {}: expected 0 or 1: {}"},
};

inline std::string Said(ScriptText id, int language, std::initializer_list<std::string_view> values = {})
{
    return host::Filled(host::TextIn(kScriptTexts, id, language), values);
}
