/*
 * Puts a handler in front of Qt's own that ends the program on a fatal Qt message. A plain
 * function has to serve as handler, so the language and the previous handler are kept in globals,
 * set by the constructor.
 */
#include "desktop/PlatformCheck.h"

#include "desktop/DesktopTexts.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

namespace desktop {

namespace {

constexpr int kExitFailure = 1;

QtMessageHandler g_qtHandler = nullptr;
int g_language = host::kChinese;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_qtHandler(type, context, message);
    if (type != QtFatalMsg)
        return;
    const std::string platform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        ? qgetenv("QT_QPA_PLATFORM").toStdString()
        : Said(DesktopText::PlatformUnset, g_language);
    std::cerr << "pel: " << Said(DesktopText::NoPlatformPlugin, g_language, {platform}) << std::endl;
    // Qt aborts once the handler of a fatal message returns, so the process ends here, without
    // running destructors.
    std::_Exit(kExitFailure);
}

} // namespace

PlatformCheck::PlatformCheck(int language)
{
    g_language = language;
    g_qtHandler = qInstallMessageHandler(OnQtMessage);
}

PlatformCheck::~PlatformCheck() { qInstallMessageHandler(g_qtHandler); }

} // namespace desktop
