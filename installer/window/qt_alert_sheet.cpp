// Alert sheets shown as window-modal message boxes on the wizard window.
#include "qt_alert_sheet.h"
#include <QAbstractButton>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {

// Makes Escape and the close box press the sheet's Escape button, or do
// nothing on a sheet without one. Left to itself, QMessageBox would take a
// lone button for Escape, and closing would end the box with no button
// clicked, so no end handler would run.
class escapeFilter : public QObject {
public:
    escapeFilter(QMessageBox* box, QPushButton* escapeButton)
        : QObject(box), escapeButton(escapeButton) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
        if (watched != parent() || (!escape && event->type() != QEvent::Close)) {
            return false;
        }
        event->ignore();
        if (escapeButton) {
            escapeButton->click();
        }
        return true;
    }

private:
    QPushButton* escapeButton;
};

} // namespace

qtAlertSheetHost::qtAlertSheetHost(QWidget* window) : window(window) {}

void qtAlertSheetHost::beginAlertSheet(const alertSheetTexts& texts,
                                       std::function<void(int returnCode)> didEnd) {
    if (!window) {
        return; // the window has closed for good: nobody is left to answer
    }
    if (shown) {
        waiting.push_back({texts, std::move(didEnd)});
        return;
    }
    show(texts, std::move(didEnd));
}

void qtAlertSheetHost::showNext() {
    if (shown || waiting.empty() || !window) {
        return;
    }
    waitingSheet next = std::move(waiting.front());
    waiting.pop_front();
    show(next.texts, std::move(next.didEnd));
}

void qtAlertSheetHost::show(const alertSheetTexts& texts,
                            std::function<void(int returnCode)> didEnd) {
    auto* box = new QMessageBox(window);
    shown = box;
    box->setObjectName(QStringLiteral("alertSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(window->windowTitle());
    box->setText(texts.title);
    QString informative = texts.message;
    if (!texts.informativeText.isEmpty()) {
        informative +=
            (informative.isEmpty() ? QString() : QStringLiteral("\n\n")) + texts.informativeText;
    }
    box->setInformativeText(informative);
    if (!texts.detailedText.isEmpty()) {
        box->setDetailedText(texts.detailedText);
    }

    // Roles only place the buttons; none gets RejectRole or NoRole unless it
    // is the Escape button, because QMessageBox would take such a button for
    // its Escape button (the replace question's "Replace", say).
    auto codes = std::make_shared<QHash<QAbstractButton*, int>>();
    QPushButton* escapeButton = nullptr;
    int buttonCount = 0;
    auto add = [&](const QString& text, const char* name, alertReturnCode code,
                   QMessageBox::ButtonRole role) -> QPushButton* {
        if (text.isEmpty()) {
            return nullptr;
        }
        const bool isEscape = texts.escapeButton == code;
        QPushButton* button = box->addButton(text, isEscape ? QMessageBox::RejectRole : role);
        button->setObjectName(QString::fromLatin1(name));
        codes->insert(button, code);
        if (isEscape) {
            escapeButton = button;
        }
        ++buttonCount;
        return button;
    };
    QPushButton* defaultButton =
        add(texts.defaultButton, "defaultButton", alertDefaultReturn, QMessageBox::AcceptRole);
    add(texts.alternateButton, "alternateButton", alertAlternateReturn, QMessageBox::ActionRole);
    add(texts.otherButton, "otherButton", alertOtherReturn, QMessageBox::ActionRole);
    if (buttonCount == 0) {
        // A sheet without buttons could never be answered, so it gets an "OK"
        // as its default button.
        defaultButton = add(tr("OK"), "defaultButton", alertDefaultReturn, QMessageBox::AcceptRole);
        escapeButton = defaultButton;
    }
    // A question when there is a choice, else a notice.
    box->setIcon(buttonCount > 1 ? QMessageBox::Question : QMessageBox::Information);
    if (defaultButton) {
        box->setDefaultButton(defaultButton);
    }
    box->setEscapeButton(escapeButton);
    box->installEventFilter(new escapeFilter(box, escapeButton));

    QPointer<QWidget> owner = window;
    connect(box, &QMessageBox::finished, this, [this, box, codes, didEnd, owner](int) {
        box->deleteLater();
        const auto found = codes->constFind(box->clickedButton());
        // Without a clicked button the box was closed by its owner going away.
        if (found == codes->constEnd() || !owner) {
            return;
        }
        shown = nullptr;
        const int code = found.value();
        // The end handler may begin the next sheet; let this one go first.
        // A sheet that was waiting comes after the handler's own.
        QMetaObject::invokeMethod(
            this,
            [this, didEnd, code, owner] {
                if (!owner) {
                    return;
                }
                if (didEnd) {
                    didEnd(code);
                }
                showNext();
            },
            Qt::QueuedConnection);
    });
    // QMessageBox sizes itself by its title; a short title would fold the
    // message into a narrow column. The icon rebuilds the layout, so this
    // comes after it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(360, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box->show();
}
