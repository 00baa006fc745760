// The path field, elided in the middle while it has no focus.
#include "path_field.h"
#include <QFocusEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// What QLineEdit keeps free at each side of its text, inside its contents.
constexpr int lineEditTextMargin = 2;

} // namespace

pathField::pathField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void pathField::setPath(const QString& path) {
    fullPath = path;
    setToolTip(path);
    setAccessibleDescription(path);
    showPath();
}

void pathField::showPath() {
    if (hasFocus()) {
        setText(fullPath);
        setCursorPosition(0);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const int width = contents.width() - 2 * lineEditTextMargin;
    setText(fontMetrics().elidedText(fullPath, Qt::ElideMiddle, width));
    setCursorPosition(0);
}

void pathField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    showPath();
}

void pathField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    showPath();
}

void pathField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    showPath();
}
