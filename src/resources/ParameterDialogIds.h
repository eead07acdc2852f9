#pragma once

// Control ids of the parameter dialog "输入参数" (template 25001). The
// template, the dialog's code and the headless host's script all name the
// controls by these.
namespace ctl {

inline constexpr int kFinish = 25001;          // push button "完成"
inline constexpr int kUndo = 25002;            // push button "撤消"
inline constexpr int kShowTime = 25000;        // check box "显示时域"
inline constexpr int kGain = 1008;             // list "程控倍数"
inline constexpr int kChannel = 1009;          // list "采样通道", "1" to "32"
inline constexpr int kRate = 1005;             // list "采样频率(Hz)"
inline constexpr int kCalibration = 25003;     // edit "标定值(mv/μPa)"
inline constexpr int kRangeFrom = 25004;       // edit "从(dB)"
inline constexpr int kRangeTo = 25005;         // edit "到(dB)"
inline constexpr int kColourMode = 25006;      // list "选择显示方式"
inline constexpr int kDataPath = 25007;        // edit "数据路径"
inline constexpr int kTestName = 25008;        // edit "文件名"
inline constexpr int kPointNo = 25009;         // edit "测点号"
inline constexpr int kTestNo = 25010;          // edit "试验号"
inline constexpr int kDc = 712;                // radio button "DC", first of its group
inline constexpr int kAc = 711;                // radio button "AC"
inline constexpr int kInputTypeLabel = 25011;  // label "类型"
inline constexpr int kInputType = 713;         // combo with an editable field
inline constexpr int kPlayback = 25012;        // check box "声音回放"
inline constexpr int kPlayLengthLabel = 25013; // label "回放长度(秒)"
inline constexpr int kPlayLength = 25014;      // list "1" to "20" seconds

} // namespace ctl
