/*
 * Keeps one process-wide pointer to the current app, null until it is set.
 */
#include "platform/window/App.h"

namespace platform {

namespace {
WinApp* g_currentApp = nullptr;
} // namespace

WinApp::~WinApp() = default;

WinApp* CurrentApp() { return g_currentApp; }
void SetCurrentApp(WinApp* app) { g_currentApp = app; }

} // namespace platform
