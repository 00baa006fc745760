// Whether the window can open here, judged before Qt is started: without a
// display the window's platform plugin would abort the program.
#pragma once
#include <QProcessEnvironment>
#include <QString>

// True when environment names a display (DISPLAY or WAYLAND_DISPLAY), or a
// QT_QPA_PLATFORM that needs none (offscreen, minimal, vnc, eglfs, ...);
// false when QT_QPA_PLATFORM asks only for xcb or wayland and its display
// is not set, or when nothing is set. Always true on macOS and Windows.
bool displayAvailable(const QProcessEnvironment& environment);

// The one line that says why the window cannot open in environment: the
// display variables that are set (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM,
// escaped as printableLine does), or that none is, and that the command
// line needs no display. In the locale's language; it needs no application,
// so that it can be said before the window's application exists. Never fails.
QString displayProblem(const QProcessEnvironment& environment);
