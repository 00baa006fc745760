// The copy phase's own thread, so that a long copy leaves the window free to
// repaint and to answer.
#pragma once
#include <QObject>
#include <QThread>
#include <functional>

// Runs pieces of file work one after the other, in the order given, on a
// thread of its own, and hands each piece's continuation back to the thread
// the worker was made on. A piece must touch nothing that the other thread
// changes meanwhile; its continuation may touch anything.
class copyWorker : public QObject {
    Q_OBJECT

public:
    explicit copyWorker(QObject* parent = nullptr);
    // Waits for the piece in hand to end; the continuations not run yet
    // are dropped.
    ~copyWorker() override;
    copyWorker(const copyWorker&) = delete;
    copyWorker& operator=(const copyWorker&) = delete;

    // Runs work on the worker's thread after the pieces before it, then
    // done on this object's thread, from its event loop.
    void run(std::function<void()> work, std::function<void()> done);

private:
    QThread thread;
    // Lives in thread; the pieces are queued to it.
    QObject* inThread = nullptr;
};
