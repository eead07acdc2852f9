#pragma once

#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/MainWindow.h"

#include "host/HostApp.h"
#include "host/ModuleLoader.h"
#include "host/OwnTexts.h"
#include "support/TempDir.h"

#include "ModalProbe.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>
#include <QSettings>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The desktop as build/pel starts it: a host with the module loaded, the
// main window shown and one analysis window, in a temporary current
// directory where the windows' settings files land.
class Desktop : public ::testing::Test {
protected:
    // Loads the module into a host of this language and device, given as
    // build/pel's flags --language and --device, and opens the main window
    // with its first analysis window.
    void Start(int language = 0, int deviceCode = 123)
    {
        std::string error;
        ASSERT_TRUE(host.ApplyFlag("--language", std::to_string(language), &error)) << error;
        ASSERT_TRUE(host.ApplyFlag("--device", std::to_string(deviceCode), &error)) << error;
        platform::SetCurrentApp(&host);
        ASSERT_TRUE(loader.Load(PEL_MODULE_PATH, host::kChinese, &error)) << error;
        ASSERT_EQ(host.DocTemplates().size(), 1u);
        StartWith(*host.DocTemplates().front());
    }

    // The main window over another template (the module still brings the
    // resources of its id).
    void StartWith(platform::DocTemplate& docTemplate)
    {
        // What an earlier test of the program left in the desktop's settings.
        desktop::DesktopSettings()->clear();
        platform::SetCurrentApp(&host);
        main = std::make_unique<desktop::MainWindow>(host, docTemplate);
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        window = main->OpenAnalysisWindow();
        ASSERT_NE(window, nullptr);
        Settle();
    }

    void TearDown() override { main.reset(); }

    // Drags the files over the window and drops them, as a file manager does.
    bool Drop(const std::vector<std::string>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        data.setUrls(urls);
        const QPointF at(window->width() / 2.0, window->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        Settle();
        return drop.isAccepted();
    }

    // Lets Qt deliver what is pending: paints, deferred deletions.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Until the span asked for is made and shown.
    void WaitForSpan()
    {
        for (int i = 0; i < 2000 && window->SpanPending(); ++i)
            QTest::qWait(5);
        Settle();
    }

    // The wheel turned `notches` over the picture at `at` with the keys
    // held, and its span shown.
    void Wheel(QPoint at, int notches, Qt::KeyboardModifiers held)
    {
        QWheelEvent event(at, window->Client().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          held, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window->Client(), &event);
        WaitForSpan();
    }

    // The view's state, "name=value" a line, as a map.
    static std::map<std::string, std::string> StateOf(desktop::AnalysisWindow& w)
    {
        std::ostringstream out;
        w.View().Dump(out);
        std::map<std::string, std::string> state;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const auto equals = line.find('=');
            if (equals != std::string::npos)
                state[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return state;
    }

    TempCurrentDir dir;
    host::ModuleLoader loader;   // outlives the host, which owns the module's template
    host::HostApp host;
    std::unique_ptr<desktop::MainWindow> main;
    desktop::AnalysisWindow* window = nullptr;
};

// Runs a command and answers the message box it shows with OK; the box's text.
inline QString TextOfBoxAfter(const std::function<void()>& command)
{
    QString text;
    ModalProbe probe([&text](QWidget& modal) {
        if (auto* box = dynamic_cast<QMessageBox*>(&modal))
            text = box->text();
        modal.close();
    });
    command();
    return text;
}
