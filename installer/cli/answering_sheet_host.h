// The command line's sheets: nobody to ask, so every sheet is answered as
// the options say, from the event loop as a person's answer would come.
#pragma once
#include "alert_sheet.h"
#include <QObject>

// A sheet with an other button, the replace question ("Replace"), gets
// questionAnswer: alertOtherReturn for --yes, alertDefaultReturn ("Don't
// Replace") for --no. Every other sheet, the notices, gets its default
// button. didEnd never runs inside beginAlertSheet, nor after the host is gone.
class answeringSheetHost : public QObject, public alertSheetHost {
    Q_OBJECT

public:
    explicit answeringSheetHost(int questionAnswer, QObject* parent = nullptr);

    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override;

private:
    int questionAnswer;
};
