// The label of one line, elided in the middle.
#include "one_line_label.h"
#include <QResizeEvent>

oneLineLabel::oneLineLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    // The width is the layout's, never the text's.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void oneLineLabel::setLine(const QString& text) {
    if (text == fullText) {
        return;
    }
    fullText = text;
    setToolTip(text);
    setAccessibleDescription(text);
    showLine();
}

void oneLineLabel::showLine() {
    const int width = contentsRect().width() - 2 * margin();
    setText(fontMetrics().elidedText(fullText, Qt::ElideMiddle, width));
}

void oneLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showLine();
}
