// The start of the window's application. Where the window system cannot be
// reached, Qt's platform ends the program with an abort and a page of its
// own messages; here it ends with one line and the status of a refusal.
#pragma once
#include <QApplication>
#include <QString>
#include <memory>

// The application of the window, over argc and argv. When it cannot start
// because no window system can be reached (a display that is named but not
// there, a platform that fails to start), prints problem as one line on
// standard error and ends the process with status 2, without the messages
// Qt gave on the way; once it has started, those messages are passed on as
// Qt gave them.
std::unique_ptr<QApplication> startWindowApplication(int& argc, char** argv,
                                                     const QString& problem);
