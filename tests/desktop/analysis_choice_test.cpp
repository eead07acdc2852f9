// "分析设置" on the host's bar: the dialog of the analyst's choice of
// analysis, checked by the module against the active window's data, handed
// to every window, shown in the status bar, kept in desktop.conf, and
// greyed while a run goes.

#include "DesktopFixture.h"

#include "desktop/AnalysisChoiceDialog.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {

// Half of this rate, 16000 Hz, is the highest frequency the module accepts, which the refusal test
// relies on.
constexpr int kRate = 32000;

class AnalysisChoice : public Desktop {
protected:
    // Needs Start first, since window is null until then. The file holds kRate frames, one second
    // of a mono tone.
    void LoadTone()
    {
        const std::string tone = (dir.Path() / "tone.wav").string();
        WriteAudioFile(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, Tone(1000.0, -6.0, kRate));
        ASSERT_TRUE(window->OpenAudioFile(tone));
        Settle();
    }
    // Opens the dialog from the host's bar and acts on it.
    void InDialog(const std::function<void(desktop::AnalysisChoiceDialog&)>& act)
    {
        // The probe is armed before the action is triggered, because trigger() stays in the
        // dialog's modal loop and the probe's timer acts from inside it. seen stays false if no
        // window opens, as with a greyed action, or if another kind of window does.
        bool seen = false;
        ModalProbe probe([&](QWidget& modal) {
            auto* dialog = dynamic_cast<desktop::AnalysisChoiceDialog*>(&modal);
            seen = dialog != nullptr;
            if (dialog)
                act(*dialog);
            // Ends the modal loop when act left the dialog open or the window was not the expected
            // one; otherwise trigger() would hang until the probe gives up after about two
            // seconds. An accepted dialog is already hidden and is left alone.
            if (modal.isVisible())
                modal.close();
        });
        main->AnalysisChoiceAction().trigger();
        Settle();
        EXPECT_TRUE(seen);
    }
    // What the active window's view keeps: it answers an option it does
    // not know with its own choice.
    std::string KeptByView() { return window->SetAnalysisChoice("--unknown 1").kept; }
    // Picks by the item's data, not its visible text. A value the box lacks gives index -1, which
    // clears the selection.
    static void Choose(QComboBox& box, const char* value) { box.setCurrentIndex(box.findData(QString(value))); }
    // The name is the widget's Qt object name and must exist in the dialog, as the result is
    // dereferenced at once; the same goes for Line.
    static QComboBox& Box(QWidget& dialog, const char* name) { return *dialog.findChild<QComboBox*>(name); }
    static QLineEdit& Line(QWidget& dialog, const char* name) { return *dialog.findChild<QLineEdit*>(name); }
    QImage Picture() { return window->Client().grab().toImage(); }
};

TEST_F(AnalysisChoice, TheDialogsChoiceReachesTheWindowTheStatusBarAndTheSettings)
{
    Start();
    LoadTone();
    EXPECT_TRUE(main->HostBar().actions().contains(&main->AnalysisChoiceAction()));
    EXPECT_EQ(main->ChoicePaneText(), "");
    // Taken before any choice is made: the picture must differ from it once the choice applies and
    // equal it pixel for pixel after the return to the defaults.
    const QImage classic = Picture();

    InDialog([&](desktop::AnalysisChoiceDialog& dialog) {
        EXPECT_EQ(dialog.Options(), "");   // every field at its default
        Choose(Box(dialog, "fft"), "4096");
        Choose(Box(dialog, "window"), "kaiser");
        Line(dialog, "windowParameter").setText("8");
        Choose(Box(dialog, "scale"), "log");
        Line(dialog, "fmin").setText("50");
        Choose(Box(dialog, "level"), "dbfs");
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });

    // Only fields moved off their defaults appear, so there is no --fmax here, and the window's
    // parameter is joined to its name as kaiser:8.
    const QString options = "--fft 4096 --window kaiser:8 --scale log --fmin 50 --level dbfs";
    EXPECT_EQ(main->AnalysisOptions(), options);
    EXPECT_EQ(KeptByView(), options.toStdString());
    EXPECT_EQ(main->ChoicePaneText(), "分析设置：" + options);
    EXPECT_EQ(desktop::DesktopSettings()->value("analysis/choice").toString(), options);
    EXPECT_NE(Picture(), classic);

    // The dialog opens on the choice; "全部默认" and OK give the classic picture back.
    InDialog([&](desktop::AnalysisChoiceDialog& dialog) {
        EXPECT_EQ(dialog.Options(), options);
        dialog.findChild<QPushButton*>("defaults")->click();
        EXPECT_EQ(dialog.Options(), "");
        dialog.accept();
    });
    EXPECT_EQ(main->ChoicePaneText(), "");
    EXPECT_EQ(KeptByView(), "");
    EXPECT_EQ(Picture(), classic);
}

TEST_F(AnalysisChoice, WhatTheModuleRefusesIsShownAndTheDialogStaysOpen)
{
    Start();
    LoadTone();
    QString message;
    bool stillOpen = false;
    InDialog([&](desktop::AnalysisChoiceDialog& dialog) {
        // 20000 Hz lies above half the tone's rate, 32000 / 2 = 16000 Hz, so the refusal depends
        // on the loaded file.
        Line(dialog, "fmax").setText("20000");
        // The dialog is itself an open modal window, so it is passed as the one to ignore. Without
        // that the probe could take the dialog for the message box and close it.
        ModalProbe box([&](QWidget& modal) {
            if (auto* shown = dynamic_cast<QMessageBox*>(&modal))
                message = shown->text();
            modal.close();
        }, &dialog);
        dialog.accept();
        // Read here, inside the action, because the dialog is closed by the time InDialog returns.
        stillOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_EQ(message, "--fmax 20000 Hz 高于采样率的一半（16000 Hz）");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(main->AnalysisOptions(), "");
    EXPECT_EQ(KeptByView(), "");
}

TEST_F(AnalysisChoice, IsKeptForTheNextSessionAndGivenToNewWindows)
{
    Start();
    // An empty answer means the choice was taken; otherwise it would carry the reason.
    ASSERT_EQ(main->TakeAnalysisChoice("--scale mel"), "");
    desktop::AnalysisWindow* second = main->OpenAnalysisWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->SetAnalysisChoice("--unknown 1").kept, "--scale mel");

    main.reset();
    // Built by hand rather than through StartWith, which clears the desktop settings and would
    // wipe the very choice this session should find.
    main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
    main->show();
    EXPECT_EQ(main->AnalysisOptions(), "--scale mel");
    EXPECT_EQ(main->ChoicePaneText(), "分析设置：--scale mel");
    // The old pointer went with the first main window, and KeptByView goes through this member, so
    // it must be set again.
    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(KeptByView(), "--scale mel");
}

TEST_F(AnalysisChoice, IsGreyedWhileARunGoesAndARunsPeakHoldShowsAfterIt)
{
    Start();
    ASSERT_EQ(main->TakeAnalysisChoice("--profile max"), "");
    // Starts as true so that the test fails if the timer never fires during the run.
    bool enabled = true;
    // Armed before the command is dispatched, because DispatchCommand returns only once the run is
    // over; the check and the click have to happen from the event processing inside it.
    QTimer::singleShot(300, main.get(), [&] {
        enabled = main->AnalysisChoiceAction().isEnabled();
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    Settle();
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(main->AnalysisChoiceAction().isEnabled());

    // The peak hold's red curve and its legend "最大" in the profile strip.
    const QImage picture = Picture().convertToFormat(QImage::Format_RGB32);
    // Counts pixels of exactly this red; blended edge pixels do not count. The conversion to RGB32
    // makes them opaque, as qRgb's value is, so the two compare equal.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixel(x, y) == qRgb(0xE0, 0, 0);
    EXPECT_GT(red, 50);
}

} // namespace

namespace {

TEST_F(AnalysisChoice, AKeptChoiceTheModuleRefusesIsSaidAndTheDefaultsApply)
{
    Start();
    // Written after Start, which clears the settings, and before the second main window, which
    // reads them. No gone.txt exists in the temporary directory.
    desktop::DesktopSettings()->setValue("analysis/choice", "--calibration gone.txt");
    main.reset();
    main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
    main->show();
    // The refusal comes up when the analysis window opens, not when the main window is made.
    // Closing the box lets OpenAnalysisWindow go on and still return a window.
    const QString said = TextOfBoxAfter([&] { window = main->OpenAnalysisWindow(); });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(said.startsWith("保存的分析设置不能用，按默认分析：gone.txt")) << said.toStdString();
    EXPECT_EQ(main->AnalysisOptions(), "");
    EXPECT_EQ(main->ChoicePaneText(), "");
    EXPECT_EQ(KeptByView(), "");
    // The settings keep it, for when its file is back.
    EXPECT_EQ(desktop::DesktopSettings()->value("analysis/choice").toString(), "--calibration gone.txt");
}

} // namespace
