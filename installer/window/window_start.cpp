// The window's application started, or the one line of why it cannot be.
#include "window_start.h"
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A message Qt gave while the application started, kept to be passed on
// once it has: the place strings are copied, as the message's own may go.
struct heldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::vector<heldMessage> heldMessages;
QByteArray startProblem;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt's platform could not start, and Qt would abort on return. The
        // application is half made, so nothing of it is torn down.
        std::fputs(startProblem.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    heldMessages.push_back(heldMessage{type, QByteArray(context.file), context.line,
                                       QByteArray(context.function), QByteArray(context.category),
                                       text});
}

} // namespace

std::unique_ptr<QApplication> startWindowApplication(int& argc, char** argv,
                                                     const QString& problem) {
    startProblem = (problem + QLatin1Char('\n')).toLocal8Bit();
    const QtMessageHandler previous = qInstallMessageHandler(holdStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const heldMessage& message : heldMessages) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        if (previous) {
            previous(message.type, context, message.text);
        } else {
            qt_message_output(message.type, context, message.text);
        }
    }
    heldMessages.clear();
    return application;
}
