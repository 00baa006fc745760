// Sheets answered by the command line's options.
#include "answering_sheet_host.h"
#include <QTimer>

answeringSheetHost::answeringSheetHost(int questionAnswer, QObject* parent)
    : QObject(parent), questionAnswer(questionAnswer) {}

void answeringSheetHost::beginAlertSheet(const alertSheetTexts& texts,
                                         std::function<void(int returnCode)> didEnd) {
    // Worked out now and captured by value, since texts is only a reference that may be gone when
    // the timer fires. With this as context, Qt drops the call once the host is destroyed.
    const int returnCode = texts.otherButton.isEmpty() ? alertDefaultReturn : questionAnswer;
    QTimer::singleShot(0, this, [didEnd = std::move(didEnd), returnCode] {
        if (didEnd) {
            didEnd(returnCode);
        }
    });
}
