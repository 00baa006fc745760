// Helpers for the installer's tests.
#include "test_support.h"
#include "test_main.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <memory>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

QString testHome() {
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        failTest(QStringLiteral("cannot make the folder of ") + path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        failTest(QStringLiteral("cannot write ") + path);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void setFileDate(const QString& path, const QDateTime& date) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(date, QFileDevice::FileModificationTime))
        failTest(QStringLiteral("cannot set the date of ") + path);
}

QDateTime fileDate(const QString& path) {
    return QFileInfo(path).lastModified();
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList treeSnapshot(const QString& folder) {
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ') +
                       QString::number(info.permissions(), 16) + QLatin1Char(' ') +
                       info.lastModified().toString(Qt::ISODateWithMs);
        if (info.isSymLink())
            line += QStringLiteral(" link ") + info.symLinkTarget();
        else if (info.isDir())
            line += QStringLiteral(" folder");
        else
            line += QStringLiteral(" file %1 ").arg(info.size()) +
                    QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha256)
                        .toHex();
        lines << line;
    }
    lines.sort();
    return lines;
}

QByteArray prefBytes(const QByteArray& first, const QByteArray& subfolder) {
    QByteArray bytes;
    bytes += static_cast<char>(first.size());
    bytes += first;
    bytes += static_cast<char>(subfolder.size());
    bytes += subfolder;
    return bytes;
}

void recordingSheetHost::beginAlertSheet(const alertSheetTexts& texts,
                                         std::function<void(int returnCode)> didEnd) {
    sheets.push_back({texts, std::move(didEnd), false});
}

bool recordingSheetHost::answer(int returnCode) {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].answered)
            continue;
        sheets[i].answered = true;
        // Shared with the timer, which may outlive a loop that gave up.
        auto ended = std::make_shared<bool>(false);
        // The handler may show the next sheet, which reallocates the vector.
        std::function<void(int)> didEnd = sheets[i].didEnd;
        QTimer::singleShot(0, [ended, didEnd, returnCode] {
            if (didEnd)
                didEnd(returnCode);
            *ended = true;
        });
        return runEventsUntil([ended] { return *ended; });
    }
    return false;
}

int recordingSheetHost::pendingCount() const {
    int count = 0;
    for (const sheet& shown : sheets)
        count += shown.answered ? 0 : 1;
    return count;
}

bool runEventsUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 1000 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}
