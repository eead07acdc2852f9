// "色图" and "图例" on the host's bar: a perceptual colour map and the
// legend for every analysis window's pictures, kept in desktop.conf.

#include "DesktopFixture.h"

#include "display/PerceptualMaps.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QToolBar>

#include <set>

namespace {

// Judges the picture's colours by counting how many distinct entries of a map's colour table occur
// in a grabbed or copied image. A low count stands for a picture drawn without the map, a count
// above 100 for one drawn with it, and 256 for the whole legend bar. The tests start the desktop,
// drive the controls of main and look at the picture of window, both from the fixture.
class PictureStyle : public Desktop {
protected:
    // The tone of an audio file, so that the picture has data.
    void LoadTone()
    {
        const std::string tone = (dir.Path() / "tone.wav").string();
        WriteAudioFile(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 32000, Tone(1000.0, -6.0, 32000));
        ASSERT_TRUE(window->OpenAudioFile(tone));
        Settle();
    }
    // The map's name is the item's data, not its label; for a name the box does not have, findData
    // gives -1 and the box is left with no choice.
    void Choose(const QString& map)
    {
        QComboBox& box = main->ColourMapBox();
        box.setCurrentIndex(box.findData(map));
        Settle();
    }
    // The colours of the map that an image shows, at most 256.
    static std::size_t MapColoursIn(const QImage& image, display::PerceptualMap map, int top = 0)
    {
        std::set<platform::ColorRef> table;
        for (const platform::ColorRef c : display::PerceptualColors(map))
            table.insert(c);
        // A set, so that a colour counts once however many pixels show it; a null image has no
        // rows and gives 0.
        std::set<platform::ColorRef> seen;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = top; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb p = rgb.pixel(x, y);
                // ColorRef keeps red in the low byte, where QRgb has blue: red 255, green 128,
                // blue 0 becomes 255 + 128 * 256 = 33023.
                const platform::ColorRef c = static_cast<platform::ColorRef>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
                if (table.count(c))
                    seen.insert(c);
            }
        return seen.size();
    }
    QImage Picture() { return window->Client().grab().toImage(); }
};

TEST_F(PictureStyle, TheSettingsModeIsTheDefaultAndTheBarOffersTheFourMaps)
{
    Start();
    QComboBox& box = main->ColourMapBox();
    QStringList offered;
    for (int i = 0; i < box.count(); ++i)
        offered << box.itemText(i);
    EXPECT_EQ(offered, (QStringList{"按显示方式", "viridis", "magma", "inferno", "cividis"}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_FALSE(main->LegendAction().isChecked());
    EXPECT_TRUE(main->HostBar().actions().contains(&main->LegendAction()));
    LoadTone();
    EXPECT_LT(MapColoursIn(Picture(), display::PerceptualMap::Magma), 8u);
}

TEST_F(PictureStyle, AMapAndTheLegendShowInTheWindowAndTheClipboardsPicture)
{
    Start();
    LoadTone();
    // The bottom 36 rows, where the legend is looked for; the count before the choice shows that
    // they did not hold the map's colours already.
    const int band = window->Client().height() - 36;
    EXPECT_LT(MapColoursIn(Picture(), display::PerceptualMap::Magma, band), 8u);

    Choose("magma");
    main->LegendAction().setChecked(true);
    Settle();
    EXPECT_GT(MapColoursIn(Picture(), display::PerceptualMap::Magma), 100u);
    // The legend's bar, wider than 256 columns, shows every level of the map.
    EXPECT_EQ(MapColoursIn(Picture(), display::PerceptualMap::Magma, band), 256u);

    // Emptied so that a copy that does nothing leaves a null image, which counts 0, and not an
    // older picture.
    QGuiApplication::clipboard()->clear();
    main->DispatchCommand(cmd::kCopyPicture);
    EXPECT_EQ(MapColoursIn(QGuiApplication::clipboard()->image(), display::PerceptualMap::Magma, band), 256u);
}

TEST_F(PictureStyle, IsKeptForTheNextSessionAndGivenToNewWindows)
{
    Start();
    Choose("cividis");
    main->LegendAction().setChecked(true);
    // Read while the first main window still lives, so the choice is stored when it is made, not
    // at closing.
    EXPECT_EQ(desktop::DesktopSettings()->value("picture/colourMap").toString(), "cividis");
    EXPECT_TRUE(desktop::DesktopSettings()->value("picture/legend").toBool());

    // The next session: a main window made over the kept settings.
    main.reset();
    main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
    main->show();
    EXPECT_EQ(main->ColourMapBox().currentData().toString(), "cividis");
    EXPECT_TRUE(main->LegendAction().isChecked());
    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    LoadTone();
    EXPECT_GT(MapColoursIn(Picture(), display::PerceptualMap::Cividis), 100u);
}

TEST_F(PictureStyle, IsGreyedWhileARunGoes)
{
    Start();
    bool mapEnabled = true;
    bool legendEnabled = true;
    // Fires inside DispatchCommand, which returns when the run has ended; the click on the picture
    // ends it. Both flags start true, so a timer that never fires fails the test.
    QTimer::singleShot(100, main.get(), [&] {
        mapEnabled = main->ColourMapBox().isEnabled();
        legendEnabled = main->LegendAction().isEnabled();
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    EXPECT_FALSE(mapEnabled);
    EXPECT_FALSE(legendEnabled);
    EXPECT_TRUE(main->ColourMapBox().isEnabled());
    EXPECT_TRUE(main->LegendAction().isEnabled());
}

} // namespace
