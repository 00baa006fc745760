// The copy phase's own thread.
#include "copy_worker.h"

copyWorker::copyWorker(QObject* parent) : QObject(parent), inThread(new QObject) {
    thread.setObjectName(QStringLiteral("copy phase"));
    inThread->moveToThread(&thread);
    thread.start();
}

copyWorker::~copyWorker() {
    thread.quit();
    thread.wait();
    // The thread has ended, so nothing runs in inThread any more.
    delete inThread;
}

void copyWorker::run(std::function<void()> work, std::function<void()> done) {
    QMetaObject::invokeMethod(
        inThread,
        [this, work = std::move(work), done = std::move(done)]() mutable {
            work();
            // Posted to this object, which lives until the thread has ended
            // (see the destructor), so the post never outlives it.
            QMetaObject::invokeMethod(
                this,
                [done = std::move(done)] {
                    if (done) {
                        done();
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
