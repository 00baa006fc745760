// Alert sheets shown as window-modal message boxes on the wizard window.
#pragma once
#include "alert_sheet.h"
#include <QPointer>
#include <QWidget>
#include <deque>

// A sheet is a QMessageBox named "alertSheet", window-modal on the window:
// the title is its main text, the message its informative text, followed
// after an empty line by the texts' informative text, the detailed text
// behind the box's own "Show Details..." button, and its
// buttons are named "defaultButton", "alternateButton" and "otherButton", so
// that a test can find the box and click the real button. Return presses the
// default button. Escape, like closing the box, presses the button that the
// texts name as escapeButton; on a sheet that names none, or names a button
// it lacks, it does nothing and the sheet waits for a button, so Escape never
// gives a code the sheet does not offer. A sheet without buttons gets an "OK"
// default button, which Escape presses too. One sheet at a time is shown on
// the window: a sheet begun while another is open waits until that one has
// closed and its end handler has run.
class qtAlertSheetHost : public QObject, public alertSheetHost {
    Q_OBJECT

public:
    // window must be the wizard window; a sheet begun after it is gone is dropped.
    explicit qtAlertSheetHost(QWidget* window);

    // Shows the sheet and returns at once. didEnd runs from the event loop
    // after the box has closed, with 1, 0 or -1 for the default, alternate or
    // other button; it never runs when the window goes away first.
    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override;

private:
    struct waitingSheet {
        alertSheetTexts texts;
        std::function<void(int)> didEnd;
    };

    void show(const alertSheetTexts& texts, std::function<void(int returnCode)> didEnd);
    void showNext();

    QPointer<QWidget> window;
    // The sheet on the window; null when none is.
    QPointer<QWidget> shown;
    std::deque<waitingSheet> waiting;
};
