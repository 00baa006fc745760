#include "pipelined_sink.h"

#include "testing/refusing_sink.h"
#include "testing/string_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plindar_core {
namespace {

using plindar_test::refusingSink;

constexpr std::size_t block = std::size_t{256} << 10;

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(random());
    }
    return text;
}

// The text cut into pieces of random sizes: mostly small, some of several blocks,
// a few empty, so that the pieces cross the blocks' edges everywhere.
std::vector<std::string_view> pieces(std::string_view text, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string_view> cut;
    while (!text.empty()) {
        const unsigned kind = random() % 10;
        const std::size_t most = kind == 0 ? 0 : kind < 7 ? 5000 : kind < 9 ? block : 3 * block;
        const std::size_t size = std::min<std::size_t>(text.size(), random() % (most + 1));
        cut.push_back(text.substr(0, size));
        text.remove_prefix(size);
    }
    return cut;
}

// Every test runs with the worker and without it.
class PipelinedSink : public testing::TestWithParam<pipelinedSink::mode> {};

INSTANTIATE_TEST_SUITE_P(Modes, PipelinedSink,
                         testing::Values(pipelinedSink::mode::threaded,
                                         pipelinedSink::mode::synchronous),
                         [](const auto& info) {
                             return info.param == pipelinedSink::mode::threaded ? "threaded"
                                                                                : "synchronous";
                         });

TEST_P(PipelinedSink, PassesEveryByteInOrder) {
    // Empty, under a block, exactly one and two blocks, a byte either side, many.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1000}, block - 1, block, block + 1,
                                   2 * block, 17 * block + 12345}) {
        SCOPED_TRACE(size);
        const std::string text = noise(size, static_cast<unsigned>(size));
        stringSink out;
        pipelinedSink sink(out, GetParam());
        for (const std::string_view piece : pieces(text, static_cast<unsigned>(size) + 1)) {
            ASSERT_TRUE(sink.put(piece));
        }
        ASSERT_TRUE(sink.finish());
        EXPECT_TRUE(out.text == text) << out.text.size() << " bytes of " << text.size();
        // A stream that never fills a block makes no thread.
        EXPECT_EQ(GetParam() == pipelinedSink::mode::threaded && size >= block,
                  sink.startedThread());
    }
}

// A downstream slower than the caller, which checks in each put how far the
// caller has gone beyond it.
class slowSink : public byteSink {
public:
    bool put(std::string_view bytes) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        taken += bytes.size();
        mostAhead = std::max(mostAhead, given.load() - std::min(given.load(), taken));
        return true;
    }
    std::atomic<std::size_t> given{0}; // what the caller's puts returned from
    std::size_t taken = 0;
    std::size_t mostAhead = 0;
};

TEST(PipelinedSinkMemory, TheCallerWaitsWhenTwoBlocksAreInFlight) {
    slowSink out;
    pipelinedSink sink(out);
    const std::string piece(64 << 10, 'x');
    for (int i = 0; i < 160; ++i) { // 40 blocks
        ASSERT_TRUE(sink.put(piece));
        out.given += piece.size();
    }
    ASSERT_TRUE(sink.finish());
    EXPECT_EQ(160 * piece.size(), out.taken);
    // Beyond the block being put: one waiting and the one being filled.
    EXPECT_LE(out.mostAhead, 2 * block);
    EXPECT_GE(out.mostAhead, block) << "the caller never ran ahead: no block was in flight";
}

// Counts the puts offered after downstream first refused.
class watchedRefusal : public byteSink {
public:
    explicit watchedRefusal(refusingSink::limits at) : inner(at) {}
    bool put(std::string_view bytes) override {
        afterRefusal += inner.refused;
        return inner.put(bytes);
    }
    refusingSink inner;
    int afterRefusal = 0;
};

TEST_P(PipelinedSink, ARefusalIsStickyAndNothingFollowsIt) {
    const std::string text = noise(9 * block + 777, 7);
    struct refusal {
        const char* name;
        refusingSink::limits at;
        // Whether a put sees it: the caller is at most two blocks ahead of the worker,
        // so a refusal up to the third block from the end stops a later put, and one
        // of the last, partial block is seen by finish alone.
        bool putsSeeIt;
    };
    for (const refusal& c : {
             refusal{"the first block", {.puts = 0}, true},
             refusal{"inside the first block", {.bytes = 1000}, true},
             refusal{"inside the fourth block", {.bytes = 3 * block + 5}, true},
             refusal{"at the seventh block of ten", {.puts = 6}, true},
             refusal{"the last, partial block", {.bytes = 9 * block}, false},
         }) {
        SCOPED_TRACE(c.name);
        watchedRefusal out(c.at);
        bool putRefused = false;
        {
            pipelinedSink sink(out, GetParam());
            for (const std::string_view piece : pieces(text, 3)) {
                if (!sink.put(piece)) {
                    putRefused = true;
                    break;
                }
            }
            if (putRefused) {
                EXPECT_FALSE(sink.put("x")) << "a later put is refused too";
            }
            EXPECT_FALSE(sink.finish());
        }
        EXPECT_EQ(c.putsSeeIt, putRefused);
        EXPECT_TRUE(out.inner.refused);
        EXPECT_EQ(0, out.afterRefusal);
        EXPECT_TRUE(text.starts_with(out.inner.taken));
        EXPECT_LT(out.inner.taken.size(), text.size());
    }
}

TEST_P(PipelinedSink, DestroyedMidStreamItStopsWithAPrefixPut) {
    const std::string text = noise(12 * block, 11);
    for (const int puts : {1, 3, 12}) { // under a block, some blocks, all of them
        SCOPED_TRACE(puts);
        slowSink slow;
        stringSink out;
        // Slow first, so that blocks are still waiting when the sink goes.
        class slowThenCollect : public byteSink {
        public:
            slowThenCollect(slowSink& slow, stringSink& out) : slow(slow), out(out) {}
            bool put(std::string_view bytes) override { return slow.put(bytes) && out.put(bytes); }
            slowSink& slow;
            stringSink& out;
        } downstream(slow, out);
        {
            pipelinedSink sink(downstream, GetParam());
            for (int i = 0; i < puts; ++i) {
                ASSERT_TRUE(sink.put(std::string_view(text).substr(i * block, block - 100)));
            }
        }
        // Only whole blocks, in order; the one being filled is never put.
        ASSERT_EQ(0u, out.text.size() % block);
        std::string expected;
        for (int i = 0; i < puts; ++i) {
            expected += std::string_view(text).substr(i * block, block - 100);
        }
        EXPECT_TRUE(expected.starts_with(out.text));
        EXPECT_LT(out.text.size(), expected.size());
    }
}

// Throws where a memory-starved conversion would.
class throwingSink : public byteSink {
public:
    bool put(std::string_view) override {
        if (++puts == 2) {
            throw std::bad_alloc();
        }
        return true;
    }
    int puts = 0;
};

TEST_P(PipelinedSink, WhatDownstreamThrowsReachesTheCaller) {
    throwingSink out;
    pipelinedSink sink(out, GetParam());
    const std::string piece(block / 2, 'y');
    bool thrown = false;
    try {
        for (int i = 0; i < 12 && sink.put(piece); ++i) {
        }
        (void)sink.finish();
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(2, out.puts);
}

} // namespace
} // namespace plindar_core
