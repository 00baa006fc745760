// A sink that hands its bytes to the sink behind it on a second thread, so that
// what produces the bytes and what takes them (the Japanese conversion and the
// file) work at the same time.
#pragma once

#include "byte_sink.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace plindar_core {

// Collects the bytes into blocks of 256 KiB; each full block goes to one worker
// thread, which puts it into downstream, the blocks in order. At most two blocks
// wait for the worker or are in it, so that three blocks are all the memory it
// takes whatever the length of the stream. The worker starts at the first full
// block, so a stream shorter than a block never makes a thread; when no thread can
// be made, every block is put into downstream directly, on the caller's thread.
//
// Between the first full block and finish() (or the destruction) downstream is
// touched by the worker alone; after finish() it is the caller's again.
class pipelinedSink : public byteSink {
public:
    enum class mode { threaded, synchronous }; // synchronous: never a thread

    explicit pipelinedSink(byteSink& downstream, mode how = mode::threaded);
    // Stops the worker, dropping the blocks it has not put yet, and waits for it.
    ~pipelinedSink() override;
    pipelinedSink(const pipelinedSink&) = delete;
    pipelinedSink& operator=(const pipelinedSink&) = delete;

    // Takes the bytes; false once downstream has refused bytes (a block's refusal
    // shows at a later put, or at finish). An exception that downstream threw on
    // the worker is thrown here, once.
    bool put(std::string_view bytes) override;

    // Hands on the last block and waits until the worker has put everything; true
    // when downstream took every byte. Nothing is put after it.
    bool finish();

    // Whether a worker thread was ever started, for the tests.
    bool startedThread() const { return threadStarted; }

private:
    struct block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    bool handOver();
    bool startWorker();
    void work();
    void stopWorker();
    bool refused();

    byteSink& downstream;
    bool threaded;
    bool threadStarted = false;
    block filling; // the block being filled; the caller's thread's alone

    // Shared with the worker, under lock.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<block> waiting;      // full blocks for the worker, in order
    bool busy = false;              // the worker is putting a block
    std::vector<block> spare;       // blocks put, to be filled again
    bool failed = false;            // downstream refused bytes, or threw
    bool stopping = false;          // the worker ends, putting nothing more
    std::exception_ptr workerError; // what downstream threw on the worker, not yet rethrown
    std::thread worker;
};

} // namespace plindar_core
