/*
 * Keeps the converter's messages in one table, each row an id with its Chinese and its English
 * text, and hands them out through one function. Callers pass the id, the language number and the
 * values for the "{}" places, and get back a finished string.
 */
#pragma once

#include "host/OwnTexts.h"

// What "pel-cli convert" says, in both interface languages ("{}": a value,
// host::Filled).
enum class ConvertText {
    ChannelNumber,        // {} the value
    TwoNames,
    RecordName,           // {} IN
    RecordToAudio,        // {} OUT
    FloatInWav,           // {} OUT
    RecordChannel,
    InputKind,            // {} IN
    AudioToRecord,        // {} OUT
    FloatFromRecord,
    AlreadyThere,         // {} the file
};

// A new id needs a row here as well. The two texts of a row hold the same number of "{}", since a
// caller passes the same values whatever the language.
inline constexpr host::TextRow<ConvertText> kConvertTexts[] = {
    {ConvertText::ChannelNumber, "--channel：应为声道号，第一个是 1：{}",
     "--channel: expected a channel number, 1 for the first: {}"},
    {ConvertText::TwoNames, "应为 IN 和 OUT：一个记录和一个音频文件", "expected IN and OUT, a record and an audio file"},
    {ConvertText::RecordName, "记录的参数文件名应为 名称#测点号.tsp：{}",
     "a record's parameter file is named NAME#POINT.tsp: {}"},
    {ConvertText::RecordToAudio, "记录只能转换成 .wav 或 .flac 文件：{}", "a record converts to a .wav or .flac file: {}"},
    {ConvertText::FloatInWav, "--float：32 位浮点数只能写进 WAV 文件，FLAC 只存整数：{}",
     "--float: 32-bit floats go into a WAV file only, FLAC holds integers: {}"},
    {ConvertText::RecordChannel, "--channel：记录只有一个声道", "--channel: a record has one channel"},
    {ConvertText::InputKind, "IN 应为记录（名称#测点号.tsp）或音频文件（.wav、.flac 等）：{}",
     "IN is a record (NAME#POINT.tsp) or an audio file (.wav, .flac, ...): {}"},
    {ConvertText::AudioToRecord, "音频文件只能转换成记录，名为 名称#测点号.tsp：{}",
     "an audio file converts to a record, named NAME#POINT.tsp: {}"},
    {ConvertText::FloatFromRecord, "--float：只有记录能转换成浮点数", "--float: only a record converts to floats"},
    {ConvertText::AlreadyThere, "{} 已经存在；--force 可替换它", "{} is there already; --force replaces it"},
};

// With ChannelNumber, language 1 and the value "0" this gives "--channel: expected a channel
// number, 1 for the first: 0". The values are only viewed, so they have to live until the call
// returns.
inline std::string Said(ConvertText id, int language, std::initializer_list<std::string_view> values = {})
{
    return host::Filled(host::TextIn(kConvertTexts, id, language), values);
}
