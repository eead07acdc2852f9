#include "desktop/PlatformCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

namespace desktop {

namespace {

constexpr int kExitFailure = 1;

QtMessageHandler g_qtHandler = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_qtHandler(type, context, message);
    if (type != QtFatalMsg)
        return;
    std::cerr << "pel: Qt could not start a platform plugin for the display (QT_QPA_PLATFORM="
              << (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData() : "unset")
              << "); on a Wayland desktop install qt6-wayland, or set QT_QPA_PLATFORM to one of the plugins above"
              << std::endl;
    std::_Exit(kExitFailure);
}

} // namespace

PlatformCheck::PlatformCheck() { g_qtHandler = qInstallMessageHandler(OnQtMessage); }

PlatformCheck::~PlatformCheck() { qInstallMessageHandler(g_qtHandler); }

} // namespace desktop
