// Whether the window can open here, judged before Qt is started: without a
// display the window's platform plugin would abort the program.
#pragma once
#include <QProcessEnvironment>

// True when environment names a display (DISPLAY or WAYLAND_DISPLAY), or a
// QT_QPA_PLATFORM that needs none (offscreen, minimal, vnc, eglfs, ...);
// false when QT_QPA_PLATFORM asks only for xcb or wayland and its display
// is not set, or when nothing is set. Always true on macOS and Windows.
bool displayAvailable(const QProcessEnvironment& environment);
