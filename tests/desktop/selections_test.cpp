// Boxes on the desktop's picture: Shift+drag draws one, measured as
// render measures the same box; it moves, resizes and goes with Delete;
// the "选区" panel copies, saves and loads both formats; a table kept
// beside the file is offered when the file opens again; a run has none.
#include "DesktopFixture.h"
#include "TypedFileName.h"

#include "desktop/BoxGeometry.h"
#include "desktop/HostTexts.h"
#include "desktop/SelectionPanel.h"
#include "desktop/TemplateDialog.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QClipboard>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives boxes through mouse and key events, the panel's buttons and the modal dialogs, and checks
// them against the window's list, its measured table and the files written. A test loads a tone
// before it draws, since At turns seconds and hertz into surface points through the axes of the
// picture shown. Drag makes or changes a box, while SetBoxes puts exact ones in place where the
// drawing is not the point. Dialogs block the call that opens them, so a ModalProbe is set up
// beforehand to answer from inside.
class Selections : public Desktop {
protected:
    // 16 s of 1000 Hz at -6 dBFS and 32000 Hz: the whole picture, line 32.
    std::string WriteTone(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 512000, Tone(1000.0, -6.0, 32000));
        return path;
    }

    platform::PictureAxes Axes() const
    {
        const std::optional<platform::PictureAxes> axes = window->View().BoxAxes();
        // ASSERT cannot be used in a function that returns a value, so missing axes are noted as a
        // failure and default ones are returned to let the test go on.
        EXPECT_TRUE(axes.has_value());
        return axes.value_or(platform::PictureAxes{});
    }

    // The surface point of a time and a frequency.
    QPoint At(double seconds, double hz) const
    {
        const platform::Point at = desktop::PointOf(seconds, hz, Axes());
        return {at.x, at.y};
    }

    // A left drag on the picture from one surface point to another.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier)
    {
        QWidget& client = window->Client();
        QTest::mousePress(&client, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(&client, (from + to) / 2);
        // QTest::mouseMove takes no modifiers, so the last move is sent by hand with the left
        // button held and the modifiers of the press. A move has no button of its own, hence
        // NoButton beside LeftButton.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), client.mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&client, &move);
        QTest::mouseRelease(&client, Qt::LeftButton, modifiers, to);
        Settle();
    }

    // The line of box n (from 1) in a selection table.
    static std::string LineOf(const std::string& table, int n)
    {
        std::istringstream lines(table);
        std::string line;
        for (int i = 0; i <= n && std::getline(lines, line);)
            ++i;
        return line;
    }

    // Answers the next file dialog with this path.
    static ModalProbe Choose(const std::string& path)
    {
        // The path is captured by value, since the probe outlives this call. The caller has to
        // keep the returned probe alive until the dialog has opened.
        return ModalProbe([path](QWidget& modal) {
            auto& dialog = dynamic_cast<QFileDialog&>(modal);
            TypeFileName(dialog, QString::fromStdString(path));
            // QFileDialog::accept is protected; through the base class the call is allowed and
            // still runs the file dialog's own override.
            static_cast<QDialog&>(dialog).accept();
        });
    }

    // 17 significant digits give back the same double when read, so render is asked for exactly
    // the box the window has.
    static std::string Number(double value) { return QString::number(value, 'g', 17).toStdString(); }
};

TEST_F(Selections, AShiftDragMakesABoxMeasuredAsRenderMeasuresIt)
{
    Start();
    const std::string path = WriteTone("tone.wav");
    ASSERT_TRUE(Drop({path}));
    Drag(At(3.0, 600.0), At(7.0, 1500.0));

    ASSERT_EQ(window->Boxes().size(), 1u);
    // The box's own limits are passed on to render, not 3 to 7 s and 600 to 1500 Hz, since the
    // drag goes through whole pixels.
    const platform::PictureBox box = window->Boxes().front();
    EXPECT_LT(box.begin, box.end);
    EXPECT_LT(box.low, 1000.0);   // the tone's line lies within
    EXPECT_GT(box.high, 1000.0);
    const std::string line = LineOf(window->MeasuredBoxes().table, 1);
    EXPECT_NE(line.find("\t1000.000\t"), std::string::npos) << line;   // the peak's line

    QProcess render;
    render.setProcessChannelMode(QProcess::SeparateChannels);
    render.start(PEL_CLI_PATH, {"render", QString::fromStdString(path), "-o",
                                QString::fromStdString((dir.Path() / "tone.bmp").string()), "--select",
                                QString::fromStdString(Number(box.begin) + "," + Number(box.end) + ","
                                                       + Number(box.low) + "," + Number(box.high)),
                                "--table", "-"});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const std::string table = render.readAllStandardOutput().toStdString();
    EXPECT_EQ(LineOf(table, 0), LineOf(window->MeasuredBoxes().table, 0));
    EXPECT_EQ(LineOf(table, 1), line);
}

// The panel waits out of the way until the window has a box: a run on a
// window that never had one keeps its size.
TEST_F(Selections, ThePanelShowsWithTheFirstBox)
{
    Start();
    auto* panel = main->findChild<QDockWidget*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    EXPECT_TRUE(panel->isHidden());
    Drag(At(3.0, 600.0), At(7.0, 1500.0));
    ASSERT_EQ(window->Boxes().size(), 1u);
    EXPECT_FALSE(panel->isHidden());
}

TEST_F(Selections, APlainClickMovesTheCursorAndMakesNoBox)
{
    Start();
    // "声音回放" off in "设参数", so that the click plays nothing.
    bool playbackOff = false;
    {
        ModalProbe probe([&](QWidget& modal) {
            auto& dialog = dynamic_cast<desktop::TemplateDialog&>(modal);
            // Clicked only when on, since a click toggles the box; the state is read back before
            // the last click ends the dialog.
            if (dialog.GetCheck(25012) == 1)
                QTest::mouseClick(dialog.Control(25012), Qt::LeftButton);
            playbackOff = dialog.GetCheck(25012) == 0;
            QTest::mouseClick(dialog.Control(25001), Qt::LeftButton);
        });
        main->DispatchCommand(cmd::kSetParameters);
    }
    ASSERT_TRUE(playbackOff);
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    const platform::Rect plot = Axes().plot;
    Drag({plot.left + 100, plot.top + 100}, {plot.left + 250, plot.top + 50}, Qt::NoModifier);
    EXPECT_TRUE(window->Boxes().empty());
    // The column comes from the press at 100, not from the release at 250: a plot 800 wide gives
    // 100 * 500 / 800 = 62 after integer division.
    EXPECT_EQ(StateOf(*window).at("m_nCursorCol"), std::to_string(100 * 500 / plot.Width()));
}

TEST_F(Selections, ABoxMovesResizesByItsEdgesAndGoesWithDelete)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    const platform::Rect plot = Axes().plot;
    // Surface y grows downwards, so the point at top + 300 is the lower frequency.
    const QPoint a(plot.left + 100, plot.top + 300), b(plot.left + 250, plot.top + 200);
    Drag(a, b);
    ASSERT_EQ(window->Boxes().size(), 1u);
    // Spans about 100 to 250 across and 200 to 300 down in the plot. The drag from (150, 250)
    // moves it 50 right and 20 up, to 150 to 300 and 180 to 280, which puts its right edge at 300
    // for the drag after that.
    const platform::PictureBox made = window->Boxes().front();

    // Moved whole from its inside: the same size, later and higher.
    Drag({plot.left + 150, plot.top + 250}, {plot.left + 200, plot.top + 230});
    ASSERT_EQ(window->Boxes().size(), 1u);
    const platform::PictureBox moved = window->Boxes().front();
    EXPECT_GT(moved.begin, made.begin);
    EXPECT_GT(moved.low, made.low);
    EXPECT_NEAR(moved.end - moved.begin, made.end - made.begin, 1e-3);
    EXPECT_NEAR(moved.high - moved.low, made.high - made.low, 0.2);

    // Its right edge dragged on: the left edge and the band stay.
    Drag({plot.left + 300, plot.top + 220}, {plot.left + 350, plot.top + 220});
    ASSERT_EQ(window->Boxes().size(), 1u);
    const platform::PictureBox resized = window->Boxes().front();
    // Exact, since edges that are not dragged must keep their values, not be computed again from
    // pixels.
    EXPECT_EQ(resized.begin, moved.begin);
    EXPECT_GT(resized.end, moved.end);
    EXPECT_EQ(resized.low, moved.low);
    EXPECT_EQ(resized.high, moved.high);

    EXPECT_EQ(window->SelectedBox(), 0);
    QTest::keyClick(&window->Client(), Qt::Key_Delete);
    Settle();
    EXPECT_TRUE(window->Boxes().empty());
    EXPECT_EQ(main->Selections().Table().rowCount(), 0);
}

TEST_F(Selections, ThePanelListsSortsSelectsAndCopiesTheTableLines)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    // Given out of order in time: late is box 0 and early box 1, so after sorting row 0 shows box
    // 1, and SelectedBox gives the box's index, not the row.
    window->SetBoxes({{4.0, 6.0, 500.0, 1500.0, "late"}, {1.0, 2.0, 0.0, 3000.0, "early"}}, true);
    Settle();
    QTableWidget& table = main->Selections().Table();
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "Selection");
    EXPECT_EQ(table.horizontalHeaderItem(table.columnCount() - 1)->text(), "Annotation");

    table.sortItems(3);   // Begin Time (s)
    EXPECT_EQ(table.item(0, table.columnCount() - 1)->text(), "early");
    table.selectRow(0);
    EXPECT_EQ(window->SelectedBox(), 1);

    main->Selections().Copy();
    const std::string measured = window->MeasuredBoxes().table;
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), LineOf(measured, 0) + "\n" + LineOf(measured, 2) + "\n");
    // With no row selected, every line, in the order shown.
    table.clearSelection();
    main->Selections().Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              LineOf(measured, 0) + "\n" + LineOf(measured, 2) + "\n" + LineOf(measured, 1) + "\n");
}

TEST_F(Selections, TablesAndLabelsSavedAndLoadedGiveTheSameBoxes)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    // A double holds these values exactly and they have few decimals, 12.0625 being 12 + 1/16, so
    // the boxes can be compared for equality after a trip through text. The second annotation has
    // a space and characters outside ASCII.
    const std::vector<platform::PictureBox> boxes = {{1.25, 2.5, 812.5, 1187.5, "whistle"},
                                                     {10.0, 12.0625, 0.0, 4000.0, "哨声 two"}};
    for (const char* name : {"kept.selections.txt", "kept.labels.txt"}) {
        SCOPED_TRACE(name);
        window->SetBoxes(boxes, true);
        const std::string path = (dir.Path() / name).string();
        {
            // Set up before the click, which does not return until the dialog has closed.
            const ModalProbe probe = Choose(path);
            main->Selections().SaveButton().click();
            ASSERT_TRUE(probe.Acted());
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        // Emptied, so that the boxes compared below come from the file.
        window->SetBoxes({}, false);
        {
            const ModalProbe probe = Choose(path);
            main->Selections().LoadButton().click();
            ASSERT_TRUE(probe.Acted());
        }
        EXPECT_EQ(window->Boxes(), boxes);
        std::ifstream in(path);
        std::string first;
        std::getline(in, first);
        // Compares two truths: the table must start with this heading and the labels must not.
        EXPECT_EQ(first.starts_with("Selection\t"), std::string(name).ends_with(".selections.txt")) << first;
    }
}

TEST_F(Selections, ATableKeptBesideTheFileIsOfferedWhenItOpensAgain)
{
    Start();
    const std::string path = WriteTone("call.wav");
    ASSERT_TRUE(Drop({path}));
    window->SetBoxes({{1.0, 2.0, 500.0, 1500.0, "call"}}, true);
    const std::string kept = (dir.Path() / "call.selections.txt").string();
    {
        QString proposed;
        ModalProbe probe([&](QWidget& modal) {
            auto& dialog = dynamic_cast<QFileDialog&>(modal);
            // Read before the name is typed over it; value(0) gives an empty string if nothing is
            // proposed.
            proposed = dialog.selectedFiles().value(0);
            TypeFileName(dialog, QString::fromStdString(kept));
            static_cast<QDialog&>(dialog).accept();
        });
        main->Selections().SaveButton().click();
        EXPECT_EQ(proposed.toStdString(), kept);
    }
    // Saving clears the mark of change, so no question about unsaved boxes comes up in the loop
    // below.
    EXPECT_FALSE(window->BoxesChanged());

    // No comes first: it must leave the kept file in place for the Yes of the second round.
    for (const auto& [answer, expected] : {std::pair{QMessageBox::No, 0u}, std::pair{QMessageBox::Yes, 1u}}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(Drop({WriteTone("other.wav")}));
        EXPECT_TRUE(window->Boxes().empty());
        QString question;
        ModalProbe probe([&, answer = answer](QWidget& modal) {
            auto& box = dynamic_cast<QMessageBox&>(modal);
            question = box.text();
            box.button(answer)->click();
        });
        ASSERT_TRUE(Drop({path}));
        EXPECT_TRUE(question.contains("call.selections.txt")) << question.toStdString();
        ASSERT_EQ(window->Boxes().size(), expected);
        if (expected == 1u) {
            EXPECT_EQ(window->Boxes().front().annotation, "call");
        }
    }
}

TEST_F(Selections, BoxesNotSavedAreOfferedToTheirFileBeforeOtherDataReplaceThem)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("first.wav")}));
    window->SetBoxes({{1.0, 2.0, 500.0, 1500.0, "kept"}}, true);
    QString question;
    {
        ModalProbe probe([&](QWidget& modal) {
            auto& box = dynamic_cast<QMessageBox&>(modal);
            question = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        // The question comes up inside Drop, and Yes writes the boxes under the name of the file
        // being left, not the new one.
        ASSERT_TRUE(Drop({WriteTone("second.wav")}));
    }
    EXPECT_TRUE(question.contains("first.selections.txt")) << question.toStdString();
    EXPECT_TRUE(window->Boxes().empty());
    std::ifstream in(dir.Path() / "first.selections.txt");
    std::string header, line;
    std::getline(in, header);
    std::getline(in, line);
    EXPECT_TRUE(header.starts_with("Selection\t")) << header;
    EXPECT_TRUE(line.ends_with("\tkept")) << line;
}

TEST_F(Selections, ARunHasNoBoxes)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    window->SetBoxes({{1.0, 2.0, 500.0, 1500.0, "before"}}, true);
    // 99 cannot come from the run, so a timer that never fired shows in the counts; the axes,
    // empty from the start, would not tell.
    std::size_t boxesAtStart = 99, boxesAfterDrag = 99;
    std::optional<platform::PictureAxes> axesInRun;
    QTimer::singleShot(400, main.get(), [&] {
        boxesAtStart = window->Boxes().size();
        axesInRun = window->View().BoxAxes();
        // Plain surface points, because At needs axes and a run has none.
        Drag({160, 300}, {310, 250});
        boxesAfterDrag = window->Boxes().size();
    });
    // Ends the run; without it DispatchCommand below would not return.
    QTimer::singleShot(700, main.get(),
                       [&] { QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200)); });
    main->DispatchCommand(cmd::kAnalysis);
    EXPECT_EQ(boxesAtStart, 0u);
    EXPECT_FALSE(axesInRun.has_value());
    EXPECT_EQ(boxesAfterDrag, 0u);
    EXPECT_TRUE(window->Boxes().empty());
    // After the run, boxes can be drawn on its picture.
    EXPECT_TRUE(window->View().BoxAxes().has_value());
}

} // namespace
