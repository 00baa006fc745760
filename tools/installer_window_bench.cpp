// Measures the window on many add-ons, driven as a user drives it:
//   pass install|uninstall: Start on the last page to the end notice's first
//     paint, with the window thread's CPU time meanwhile, its longest time
//     away from the event loop and how often the add-on in hand was painted;
//   plan: Next from the list to the last page, which lays out the plan, and a
//     tick on the list, which makes the plan anew, in the window thread's CPU.
// bench/installer_window makes the fixture, runs the command line on the same
// one and prints the ratios.
// Usage: installer_window_bench pass install|uninstall <work folder>
//        installer_window_bench plan <work folder> [ticks]
// The work folder holds "Installer Item" with its "_pref"; HOME must be a
// folder of the run's own, with the destination folder as the pass needs it.
#include "app_delegate.h"
#include "shown_window.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The CPU time of the calling thread so far, in ms.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(const QElapsedTimer& clock, qint64 startNs) {
    return static_cast<double>(clock.nsecsElapsed() - startNs) / 1e6;
}

// Counts the paints of a widget.
class paintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Forwards to the window's sheets, notes when the first sheet was begun and
// counts its paints from then on: the paint may come in the same round of
// the event loop that begins it.
class timedSheetHost : public alertSheetHost {
public:
    timedSheetHost(QWidget* window, const QElapsedTimer& clock)
        : inner(window), window(window), clock(clock) {}
    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override {
        if (begunNs < 0) {
            begunNs = clock.nsecsElapsed();
        }
        inner.beginAlertSheet(texts, std::move(didEnd));
        if (auto* box = window->findChild<QMessageBox*>(QStringLiteral("alertSheet"))) {
            box->installEventFilter(&shown);
        }
    }
    qint64 begunNs = -1;
    paintCounter shown;

private:
    qtAlertSheetHost inner;
    QWidget* window;
    const QElapsedTimer& clock;
};

// The longest time between two ticks of a timer of 5 ms: how long the
// window thread stayed away from its event loop.
class loopWatch : public QObject {
public:
    explicit loopWatch(const QElapsedTimer& clock) : clock(clock) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = this->clock.nsecsElapsed();
            longestNs = std::max(longestNs, now - lastNs);
            lastNs = now;
        });
    }
    // From start to stop, the first tick and the end counting as well: a
    // window frozen through the whole pass has one long wait.
    void start() {
        lastNs = clock.nsecsElapsed();
        longestNs = 0;
        timer.start();
    }
    void stop() {
        timer.stop();
        longestNs = std::max(longestNs, clock.nsecsElapsed() - lastNs);
    }
    qint64 longestNs = 0;

private:
    const QElapsedTimer& clock;
    QTimer timer;
    qint64 lastNs = 0;
};

// Runs the event loop until done says so; false after limitMs. It waits for
// events rather than spinning, so the window thread's CPU is the window's:
// a timer wakes it to look at done.
template <class Done> bool runUntil(Done done, qint64 limitMs) {
    QTimer wake;
    wake.start(5);
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

template <class T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

void click(QWidget* window, const char* name) {
    control<QAbstractButton>(window, name)->click();
    QCoreApplication::processEvents();
}

int runPass(VESKAInstallerAppDelegate& delegate, bool install) {
    QWidget* window = delegate.window;
    if (!install) {
        click(window, "uninstallRow");
    }
    click(window, "nextButton");
    click(window, "nextButton");
    QElapsedTimer clock;
    clock.start();
    timedSheetHost host(window, clock);
    delegate.session.sheetHost = &host;
    paintCounter labelPaints;
    control<QLabel>(window, "copyNameLabel")->installEventFilter(&labelPaints);
    loopWatch loop(clock);
    // Settled: what the page moves left to do is done before the clock runs.
    QTest::qWait(200);

    loop.start();
    const double cpuBefore = threadCpuMilliseconds();
    const qint64 startNs = clock.nsecsElapsed();
    click(window, "instButton");
    if (!runUntil([&] { return host.shown.paints > 0; }, 900000)) {
        std::fprintf(stderr, "the pass showed no notice within 900 s\n");
        return 1;
    }
    const double passMs = millisecondsSince(clock, startNs);
    const double cpuMs = threadCpuMilliseconds() - cpuBefore;
    loop.stop();
    std::printf("window pass: %.1f ms (Start to the notice painted)\n", passMs);
    std::printf("window thread CPU: %.1f ms\n", cpuMs);
    std::printf("longest time away from the event loop: %.1f ms\n",
                static_cast<double>(loop.longestNs) / 1e6);
    std::printf("add-on in hand painted: %d times, %.1f a second\n", labelPaints.paints,
                labelPaints.paints * 1000.0 / passMs);
    std::printf("account: %lld add-ons\n",
                static_cast<long long>(delegate.session.account.entries.size()));
    return 0;
}

int runPlan(VESKAInstallerAppDelegate& delegate, int ticks) {
    QWidget* window = delegate.window;
    click(window, "nextButton");
    QTest::qWait(200);
    auto* plan = control<QTreeWidget>(window, "planList");
    paintCounter planPaints;
    plan->viewport()->installEventFilter(&planPaints);
    QElapsedTimer clock;
    clock.start();

    double cpuBefore = threadCpuMilliseconds();
    const qint64 nextNs = clock.nsecsElapsed();
    click(window, "nextButton");
    if (!runUntil([&] { return planPaints.paints > 0; }, 600000)) {
        std::fprintf(stderr, "the plan was not painted within 600 s\n");
        return 1;
    }
    std::printf("Next to the last page, plan painted: %.1f ms (window thread CPU %.1f ms), "
                "%d rows\n",
                millisecondsSince(clock, nextNs), threadCpuMilliseconds() - cpuBefore,
                plan->topLevelItemCount());

    // The ticks are changed on the list's page, as a user changes them.
    click(window, "prevButton");
    QTest::qWait(200);
    auto* counts = control<QLabel>(window, "planCounts");
    double worst = 0;
    double sum = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        const QString before = counts->text();
        const QModelIndex row =
            delegate.listCntl->index(tick * 97 % delegate.listCntl->rowCount(), 0);
        cpuBefore = threadCpuMilliseconds();
        delegate.listCntl->setData(row, QVariant(), Qt::CheckStateRole);
        if (!runUntil([&] { return counts->text() != before; }, 600000)) {
            std::fprintf(stderr, "the plan did not follow the tick within 600 s\n");
            return 1;
        }
        // What the change left to paint.
        QCoreApplication::processEvents();
        const double cost = threadCpuMilliseconds() - cpuBefore;
        worst = std::max(worst, cost);
        sum += cost;
    }
    std::printf("a tick, the plan made anew: %.2f ms window thread CPU on average, %.2f ms at "
                "worst, over %d ticks\n",
                sum / ticks, worst, ticks);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool pass =
        argc == 4 && std::strcmp(argv[1], "pass") == 0 &&
        (std::strcmp(argv[2], "install") == 0 || std::strcmp(argv[2], "uninstall") == 0);
    const bool plan = (argc == 3 || argc == 4) && std::strcmp(argv[1], "plan") == 0;
    if (!pass && !plan) {
        std::fprintf(stderr, "usage: installer_window_bench pass install|uninstall <work folder>\n"
                             "       installer_window_bench plan <work folder> [ticks]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(pass ? argv[3] : argv[2]);
    desktopServices services;
    services.setBundlePath(work + "/VESKAInstaller");
    VESKAInstallerAppDelegate delegate(services);
    if (!showLaunchedWindow(delegate)) {
        return 1;
    }
    if (pass) {
        return runPass(delegate, std::strcmp(argv[2], "install") == 0);
    }
    return runPlan(delegate, argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 20);
}
