// The escapes of printed lines.
#include "printable_line.h"

namespace {

// Control characters in Unicode's sense (category Cc): C0, DEL and C1.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString printableLine(const QString& line) {
    QString printed;
    printed.reserve(line.size());
    // Goes by UTF-16 unit; both halves of a surrogate pair lie far above 0x9f, so an emoji passes
    // through whole.
    for (const QChar character : line) {
        const char16_t c = character.unicode();
        // Doubling the backslash keeps a typed backslash and "n" distinct from an escaped line
        // break.
        if (c == u'\\') {
            printed += QLatin1String("\\\\");
        } else if (c == u'\n') {
            printed += QLatin1String("\\n");
        } else if (c == u'\r') {
            printed += QLatin1String("\\r");
        } else if (c == u'\t') {
            printed += QLatin1String("\\t");
        } else if (c == 0x1b) {
            printed += QLatin1String("\\e");
        } else if (isControl(c)) {
            for (const char byte : QString(character).toUtf8()) {
                // The cast matters where char is signed: byte 0xc2 would otherwise be negative and
                // not print as "c2".
                printed += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16,
                                                       QLatin1Char('0'));
            }
        } else {
            printed += character;
        }
    }
    return printed;
}
