// The desktop's small toolkit-facing rules: the command line, the display
// check, file filters, keys, the whole-pixel scale, dialog units, the
// texts of tool buttons and the images made of bitmaps.

#include "QtPrinters.h"

#include "desktop/DialogUnits.h"
#include "desktop/FileFilter.h"
#include "desktop/Images.h"
#include "desktop/KeyMap.h"
#include "desktop/MenuBuilder.h"
#include "desktop/Options.h"
#include "desktop/PixelScale.h"
#include "host/OwnTexts.h"

#include "platform/window/View.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

using desktop::ParseDesktopOptions;

// --host and --module each go to a field of their own. Any other flag here is kept with its value
// as a pair, in the order given, so --device stays ahead of --language although --host stood
// between them.
TEST(DesktopOptions, TakesTheHostFileTheModuleAndHostFlagsInOrder)
{
    std::string error;
    const auto options = ParseDesktopOptions(
        {"--device", "800", "--host", "h.ini", "--language", "1", "--module", "m.so"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->hostConfig, "h.ini");
    EXPECT_EQ(options->modulePath, "m.so");
    using Flags = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(options->hostFlags, (Flags{{"--device", "800"}, {"--language", "1"}}));
}

TEST(DesktopOptions, StartAsksForTheAnalysisAtOnce)
{
    std::string error;
    const auto plain = ParseDesktopOptions({"--device", "123"}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->start);
    // --start takes no value: the --device after it must still be read as a flag with its own
    // value 800, and --start itself must not turn up among the host flags.
    const auto started = ParseDesktopOptions({"--start", "--device", "800"}, &error);
    ASSERT_TRUE(started) << error;
    EXPECT_TRUE(started->start);
    using Flags = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(started->hostFlags, (Flags{{"--device", "800"}}));
}

TEST(DesktopOptions, RefusesAMissingValue)
{
    std::string error;
    // Nothing follows the flag, so there is no value to take: the parse gives no options and the
    // error names the flag.
    EXPECT_FALSE(ParseDesktopOptions({"--device"}, &error));
    EXPECT_EQ(error, "--device：缺少值");
}

// What a file manager passes: the files to open, among the options.
TEST(DesktopOptions, ArgumentsThatAreNoOptionsAreFilesToOpenInOrder)
{
    std::string error;
    const auto options = ParseDesktopOptions({"/data/Fan7#2.tsp", "--device", "800", "take.wav"}, &error);
    ASSERT_TRUE(options) << error;
    // 800 follows --device and is its value, while take.wav comes after a complete pair and so
    // counts as a file. The # in the first path must come through unchanged.
    EXPECT_EQ(options->files, (std::vector<std::string>{"/data/Fan7#2.tsp", "take.wav"}));
    using Flags = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(options->hostFlags, (Flags{{"--device", "800"}}));
    // One leading dash is enough to make an argument an option, so a mistyped one is refused
    // instead of being opened as a file.
    EXPECT_FALSE(ParseDesktopOptions({"-x"}, &error));
    EXPECT_EQ(error, "未知选项：-x");
}

TEST(DesktopOptions, NamesAnUnknownOptionWhetherAValueFollowsOrNot)
{
    // The unknown flag stands alone, before a value, and after a good pair. Where nothing follows
    // it, the error must still be about the name and not about a missing value, so the name has to
    // be judged first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--bogus", "1"}, {"--device", "800", "--bogus"}}) {
        std::string error;
        EXPECT_FALSE(ParseDesktopOptions(args, &error)) << args.back();
        EXPECT_EQ(error, "未知选项：--bogus");
    }
}

TEST(DisplayCheck, AnyOfTheThreeVariablesGivesQtADisplay)
{
    EXPECT_FALSE(desktop::HasDisplay(nullptr, nullptr, nullptr));
    // A variable that is set but empty counts no more than a null one.
    EXPECT_FALSE(desktop::HasDisplay("", "", ""));
    EXPECT_TRUE(desktop::HasDisplay(":0", nullptr, nullptr));
    EXPECT_TRUE(desktop::HasDisplay(nullptr, "wayland-0", nullptr));
    EXPECT_TRUE(desktop::HasDisplay(nullptr, nullptr, "offscreen"));
}

TEST(DisplayCheck, TheMessageNamesTheHeadlessToolsBesideTheProgram)
{
    // The tools' names are built on the path the program was started with: build/pel gives
    // build/pel-cli and build/pel-live, and a bare pel gives pel-cli with no directory before it.
    const std::string message = desktop::NoDisplayMessage("build/pel", host::kChinese);
    EXPECT_NE(message.find("build/pel-cli"), std::string::npos) << message;
    EXPECT_NE(message.find("build/pel-live"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(desktop::NoDisplayMessage("pel", host::kChinese).find("请运行 pel-cli"), std::string::npos);
    EXPECT_NE(desktop::NoDisplayMessage("pel", host::kEnglish).find("run pel-cli"), std::string::npos);
}

// One request of the form description|patterns|...|| and the Qt filters expected of it. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct FilterCase {
    const char* name;
    const char* request;
    std::vector<std::string> filters;
};

// GoogleTest finds this through argument lookup. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class FileFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilters, BecomeQtFilters)
{
    EXPECT_EQ(desktop::QtFileFilters(GetParam().request), GetParam().filters);
}

// A description that already ends in its own patterns stays as it is; otherwise they are added in
// brackets, with a space for each semicolon, so *.bmp;*.dib becomes (*.bmp *.dib). Brackets
// holding something else, as in "Bitmaps (bmp)", stay and the real patterns follow them. A
// description without patterns gives no filter, and the closing || may be absent.
INSTANTIATE_TEST_SUITE_P(
    Requests, FileFilters,
    ::testing::Values(
        FilterCase{"BitmapExport", "BMP Files (*.bmp)|*.bmp||", {"BMP Files (*.bmp)"}},
        FilterCase{"PatternsAdded", "Bitmaps|*.bmp;*.dib||", {"Bitmaps (*.bmp *.dib)"}},
        FilterCase{"TwoFilters", "Text (*.txt)|*.txt|All|*.*||", {"Text (*.txt)", "All (*.*)"}},
        FilterCase{"WrongPatternsInName", "Bitmaps (bmp)|*.bmp||", {"Bitmaps (bmp) (*.bmp)"}},
        FilterCase{"Empty", "", {}},
        FilterCase{"DescriptionWithoutPatterns", "Broken|", {}},
        FilterCase{"NoEndMarker", "Records|*.tsp", {"Records (*.tsp)"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(KeyMap, QtKeysGiveTheViewsKeyCodes)
{
    struct Case {
        int qt;
        unsigned code;
    };
    // The function keys run on from F1 at 0x70, so F9 is 0x70 + 8 = 0x78. Letters and digits are
    // their own character codes. 0 says that the key has no code for the view, as for Shift
    // pressed alone or for F13, just past the last function key mapped.
    const Case cases[] = {
        {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24},
        {Qt::Key_Left, 0x25},   {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28},
        {Qt::Key_F1, 0x70},     {Qt::Key_F9, 0x78},       {Qt::Key_F12, 0x7B},   {Qt::Key_B, 'B'},
        {Qt::Key_7, '7'},       {Qt::Key_Shift, 0},       {Qt::Key_Escape, 0},   {Qt::Key_F13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::VirtualKeyOf(c.qt), c.code) << "Qt key 0x" << std::hex << c.qt;
}

TEST(KeyMap, AcceleratorsBecomeKeySequences)
{
    using platform::kModAlt;
    using platform::kModControl;
    using platform::kModShift;
    // Qt parses the expected side from text, so a code turned into the wrong key or a lost
    // modifier makes the two unequal. The modifiers are bits and combine with |.
    EXPECT_EQ(desktop::KeySequenceOf({'B', kModControl, 1}), QKeySequence("Ctrl+B"));
    EXPECT_EQ(desktop::KeySequenceOf({'M', kModControl | kModShift, 1}), QKeySequence("Ctrl+Shift+M"));
    EXPECT_EQ(desktop::KeySequenceOf({platform::kKeyF9, kModAlt, 1}), QKeySequence("Alt+F9"));
    EXPECT_EQ(desktop::KeySequenceOf({platform::kKeyHome, 0, 1}), QKeySequence("Home"));
    EXPECT_TRUE(desktop::KeySequenceOf({0x13, kModControl, 1}).isEmpty());   // a key Qt has no name for here
}

// A screen's ratio and the whole factor expected of it, a logical length with the surface pixels
// it holds, and a mouse position in logical coordinates with the surface pixel it falls in.
struct ScaleCase {
    const char* name;
    double ratio;
    int factor;
    int logicalLength;
    int surfaceLength;
    double x, y;
    platform::Point point;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class WholePixelScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WholePixelScale, MapsSizesAndMousePositions)
{
    const ScaleCase& c = GetParam();
    const desktop::PixelScale scale(c.ratio);
    EXPECT_EQ(scale.Factor(), c.factor);
    EXPECT_EQ(scale.SurfaceLength(c.logicalLength), c.surfaceLength);
    EXPECT_EQ(scale.SurfacePoint(c.x, c.y), c.point);
    // Drawn with its ratio, the image covers factor device pixels per surface pixel.
    EXPECT_DOUBLE_EQ(scale.ImageRatio() * c.factor, c.ratio > 0.0 ? c.ratio : 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, WholePixelScale,
    ::testing::Values(
        ScaleCase{"One", 1.0, 1, 620, 620, 10.7, 3.2, {10, 3}},
        ScaleCase{"Two", 2.0, 2, 620, 620, 10.5, 3.75, {10, 3}},
        ScaleCase{"OneAndAHalfShowsDevicePixels", 1.5, 1, 100, 150, 10.0, 3.0, {15, 4}},
        ScaleCase{"TwoAndAHalfDoubles", 2.5, 2, 100, 125, 10.0, 10.0, {12, 12}},
        ScaleCase{"TwoFromARoundingError", 1.9999999, 2, 101, 101, 100.9, 0.0, {100, 0}},
        ScaleCase{"ZeroIsTakenAsOne", 0.0, 1, 10, 10, 9.9, 9.9, {9, 9}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DialogUnits, EachEdgeIsMappedOnItsOwnAndTruncated)
{
    // Base units 6 x 13: x * 6 / 4, y * 13 / 8.
    const QRect r = desktop::MapDialogRect({31, 160, 81, 174}, {6, 13});
    // The input holds four edges but QRect takes a corner and a size, so the size is the
    // difference of the mapped edges. Across, 31 * 6 / 4 = 46.5 gives 46 and 81 * 6 / 4 = 121.5
    // gives 121; down, 160 * 13 / 8 = 260 and 174 * 13 / 8 = 282.75 gives 282.
    EXPECT_EQ(r, QRect(46, 260, 121 - 46, 282 - 260));
}

TEST(DialogUnits, TheAverageWidthRoundsTheMeanLetterAdvance)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const desktop::DialogBaseUnits units = desktop::BaseUnitsOf(font);
    // A mean rounded to the nearest pixel is off by at most a half, which over 52 letters is 26.
    // The bound therefore holds for whatever font the machine has, where a fixed width would not.
    EXPECT_LE(std::abs(units.charWidth * 52 - letters), 26);
    EXPECT_EQ(units.charHeight, metrics.height());
}

TEST(ToolButtonTexts, DropMnemonicEllipsisAndShortcut)
{
    // A bracketed mnemonic such as (&O) goes as a whole, while an & within the words goes alone
    // and leaves its letter, so "&Tile" gives "Tile". The tab is dropped together with the
    // shortcut after it.
    EXPECT_EQ(desktop::PlainMenuText("调入(&O)...\tCtrl+O"), "调入");
    EXPECT_EQ(desktop::PlainMenuText("Save bitmap(&B)\tCtrl+B"), "Save bitmap");
    EXPECT_EQ(desktop::PlainMenuText("设参数(&P)"), "设参数");
    EXPECT_EQ(desktop::PlainMenuText("&Tile"), "Tile");
}

// An image that outlives the bitmap (an icon, the clipboard, a preview's
// recorded page) keeps its own pixels, and every byte of them is opaque:
// Qt's plain copies carry the alpha byte into pixmaps that have one.
TEST(Images, ACopyOwnsItsPixelsAndIsOpaqueInEveryByte)
{
    // Declared outside the block so that the bitmap is gone before the pixels are read; an image
    // that merely pointed into the bitmap would not outlast it.
    QImage image;
    {
        platform::Bitmap bitmap(2, 1);
        // The top byte is 0 in both colours, so the 0xFF found there later can only come from the
        // conversion.
        bitmap.Set(0, 0, 0x00123456);
        bitmap.Set(1, 0, 0x00FFFFFF);
        image = desktop::ImageOf(bitmap);
    }
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    // The raw scan line is read because QImage::pixel() reports an RGB32 pixel as opaque whatever
    // its top byte holds, which would hide a wrong one.
    const auto* bits = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    EXPECT_EQ(bits[0], 0xFF123456u);
    EXPECT_EQ(bits[1], 0xFFFFFFFFu);
    EXPECT_TRUE(desktop::ImageOf(platform::Bitmap()).isNull());
}

} // namespace
