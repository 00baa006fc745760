// The window as the benchmarks start it: its list read, shown at the size of
// the README's pictures, launched and exposed.
#pragma once

#include "app_delegate.h"

#include <QTest>
#include <QWidget>

// Shows the delegate's window as the program does at its start; false when the
// window was not exposed in time.
inline bool showLaunchedWindow(VESKAInstallerAppDelegate& delegate) {
    delegate.listCntl->getInstallerItem();
    QWidget* window = delegate.window;
    window->resize(600, 440);
    window->show();
    delegate.applicationDidFinishLaunching();
    return QTest::qWaitForWindowExposed(window);
}
