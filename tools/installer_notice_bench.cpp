// Measures the end notice of an install pass in which every add-on fails,
// started with the Start button on the last page as a user starts it: how
// long the pass takes from Start to the notice, how long the notice takes
// from being begun to its first paint, how long its details take to open,
// and the peak memory.
// bench/installer_notice builds and runs it.
// Usage: installer_notice_bench <work folder> <failures>
// The work folder gets an "Installer Item" of that many add-ons in "Sub/";
// HOME must be a folder of the run's own, where a file "Sub" in the
// destination folder makes every add-on fail.
#include "app_delegate.h"
#include "shown_window.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Peak resident memory of this process so far, in MB.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double millisecondsSince(const QElapsedTimer& clock, qint64 startNs) {
    return static_cast<double>(clock.nsecsElapsed() - startNs) / 1e6;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Notes the first paint of a widget after it is armed.
class paintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Notes the first paint of the notice, watching the whole application from
// before the pass: a paint may come in the same round of the event loop that
// begins the notice, before any filter on the notice itself could be set.
class noticePaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "alertSheet" &&
            qobject_cast<QMessageBox*>(watched)) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Forwards to the window's sheets and notes when the notice was begun.
class timedSheetHost : public alertSheetHost {
public:
    timedSheetHost(QWidget* window, const QElapsedTimer& clock) : inner(window), clock(clock) {}
    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override {
        begunNs = clock.nsecsElapsed();
        inner.beginAlertSheet(texts, std::move(didEnd));
    }
    qint64 begunNs = -1;

private:
    qtAlertSheetHost inner;
    const QElapsedTimer& clock;
};

// Runs the event loop until the watch sees a paint; false after 60 s. A
// timer wakes the loop to look, so that it waits rather than spins.
template <class Watch> bool waitForPaint(const Watch& watch) {
    QTimer wake;
    wake.start(5);
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return watch.painted;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: installer_notice_bench <work folder> <failures>\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int failures = QString::fromLocal8Bit(argv[2]).toInt();
    const QString items = work + "/Installer Item";
    const QString dest = QDir::homePath() + "/Library/Application Support/Bench";
    if (!QDir().mkpath(items + "/Sub") || !QDir().mkpath(dest) ||
        !writeBytes(items + "/_pref", QByteArray("\x04Host\x05"
                                                 "Bench",
                                                 11)) ||
        !writeBytes(dest + "/Sub", "a file where the add-ons' folder would go")) {
        std::fprintf(stderr, "cannot make the fixture in %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < failures; ++i) {
        if (!writeBytes(items + QString::asprintf("/Sub/addon-%05d", i), "x")) {
            std::fprintf(stderr, "cannot write add-on %d\n", i);
            return 1;
        }
    }

    desktopServices services;
    services.setBundlePath(work + "/VESKAInstaller");
    VESKAInstallerAppDelegate delegate(services);
    if (!showLaunchedWindow(delegate)) {
        return 1;
    }
    QWidget* window = delegate.window;
    // To the last page, where the pass shows its progress, as a user goes.
    for (int page = 0; page < 2; ++page) {
        if (auto* next = window->findChild<QPushButton*>(QStringLiteral("nextButton"))) {
            next->click();
        }
    }
    auto* start = window->findChild<QPushButton*>(QStringLiteral("instButton"));
    if (!start || !start->isVisible() || !start->isEnabled()) {
        std::fprintf(stderr, "the Start button is not there to press\n");
        return 1;
    }
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    timedSheetHost host(window, clock);
    delegate.session.sheetHost = &host;
    noticePaintWatch shown;
    app.installEventFilter(&shown);
    const double before = peakMegabytes();

    const qint64 passNs = clock.nsecsElapsed();
    start->click();
    // The copies run on the window's copy thread; the notice comes after them.
    QTimer wake;
    wake.start(100);
    QElapsedTimer limit;
    limit.start();
    while (host.begunNs < 0 && limit.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QMessageBox* notice = window->findChild<QMessageBox*>("alertSheet");
    if (host.begunNs < 0 || !notice) {
        std::fprintf(stderr, "the pass showed no notice\n");
        return 1;
    }
    if (!waitForPaint(shown)) {
        std::fprintf(stderr, "the notice was not painted within 60 s\n");
        return 1;
    }
    app.removeEventFilter(&shown);
    std::printf("failures: %lld listed in the notice's pass\n",
                static_cast<long long>(delegate.session.installFailures.size()));
    std::printf("Start to the notice begun: %.1f ms\n",
                static_cast<double>(host.begunNs - passNs) / 1e6);
    std::printf("notice shown (begun to first paint): %.1f ms\n",
                millisecondsSince(clock, host.begunNs));
    std::printf("notice size: %d x %d on a %d x %d screen\n", notice->width(), notice->height(),
                notice->screen()->size().width(), notice->screen()->size().height());

    // QMessageBox's own button that opens the detailed text, when there is one.
    QPushButton* details = nullptr;
    for (QPushButton* button : notice->findChildren<QPushButton*>()) {
        if (button->objectName().isEmpty() && button != notice->defaultButton()) {
            details = button;
        }
    }
    if (details) {
        paintWatch opened;
        notice->installEventFilter(&opened);
        const qint64 clickNs = clock.nsecsElapsed();
        details->click();
        if (!waitForPaint(opened)) {
            return 1;
        }
        std::printf("details opened (click to paint): %.1f ms, notice then %d x %d\n",
                    millisecondsSince(clock, clickNs), notice->width(), notice->height());
    } else {
        std::printf("details: none\n");
    }
    std::printf("peak memory: %.1f MB (%.1f MB before the pass)\n", peakMegabytes(), before);
    return 0;
}
