// The hand-over of blocks to the worker: one mutex guards everything the two
// threads share, and one condition variable says that any of it changed.
#include "pipelined_sink.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

namespace plindar_core {

namespace {

constexpr std::size_t blockSize = std::size_t{256} << 10;
// Blocks waiting for the worker or in it: one to put while the next is filled,
// and one more to ride out the unevenness of either side.
constexpr std::size_t mostInFlight = 2;

} // namespace

pipelinedSink::pipelinedSink(byteSink& downstream, mode how)
    : downstream(downstream), threaded(how == mode::threaded) {}

pipelinedSink::~pipelinedSink() {
    stopWorker();
}

bool pipelinedSink::put(std::string_view bytes) {
    if (refused()) {
        return false;
    }
    while (!bytes.empty()) {
        if (!filling.bytes) {
            filling.bytes = std::make_unique_for_overwrite<char[]>(blockSize);
        }
        const std::size_t taken = std::min(blockSize - filling.size, bytes.size());
        std::memcpy(filling.bytes.get() + filling.size, bytes.data(), taken);
        filling.size += taken;
        bytes.remove_prefix(taken);
        if (filling.size == blockSize && !handOver()) {
            return false;
        }
    }
    return true;
}

bool pipelinedSink::finish() {
    // The last block of a stream that never filled one is put here: no thread for it.
    if (!worker.joinable()) {
        threaded = false;
    }
    if (filling.size > 0 && !handOver()) {
        stopWorker();
        return false;
    }
    if (worker.joinable()) {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return failed || (waiting.empty() && !busy); });
    }
    // Joined here, so that downstream is the caller's from now on.
    stopWorker();
    threaded = false;
    return !refused();
}

// Rethrows what downstream threw on the worker, once; true once downstream failed.
bool pipelinedSink::refused() {
    std::exception_ptr error;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (!failed) {
            return false;
        }
        error = std::exchange(workerError, nullptr);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return true;
}

// Passes the full block on and leaves an empty one to fill; false once
// downstream failed.
bool pipelinedSink::handOver() {
    if (threaded && !worker.joinable() && !startWorker()) {
        threaded = false;
    }
    if (!threaded) {
        const bool took = downstream.put({filling.bytes.get(), filling.size});
        filling.size = 0;
        if (!took) {
            const std::lock_guard<std::mutex> held(lock);
            failed = true;
        }
        return took;
    }
    {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return failed || waiting.size() + busy < mostInFlight; });
        if (failed) {
            held.unlock();
            return !refused();
        }
        waiting.push_back(std::move(filling));
        if (!spare.empty()) {
            filling = std::move(spare.back());
            spare.pop_back();
        }
    }
    changed.notify_all();
    filling.size = 0; // a block not given back yet is made at the next put
    return true;
}

// False when the system gives no thread (or no memory for one): the caller then
// puts every block itself.
bool pipelinedSink::startWorker() {
    try {
        // Room for every block there will be, so that the worker never allocates.
        spare.reserve(mostInFlight + 1);
        worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    threadStarted = true;
    return true;
}

void pipelinedSink::work() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        changed.wait(held, [this] { return stopping || !waiting.empty(); });
        if (stopping) {
            return;
        }
        block next = std::move(waiting.front());
        waiting.pop_front();
        // After a refusal the blocks are only taken off, so that the caller waiting
        // for room goes on and nothing reaches downstream after the refusal.
        if (!failed) {
            busy = true;
            held.unlock();
            bool took = false;
            std::exception_ptr error;
            try {
                took = downstream.put({next.bytes.get(), next.size});
            } catch (...) {
                // Carried to the caller's thread, where it is thrown as it would
                // have been without the worker.
                error = std::current_exception();
            }
            held.lock();
            busy = false;
            failed = !took;
            workerError = error;
        }
        next.size = 0;
        spare.push_back(std::move(next));
        changed.notify_all();
    }
}

void pipelinedSink::stopWorker() {
    if (!worker.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

} // namespace plindar_core
