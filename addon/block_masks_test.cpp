// Shows that the block code marks exactly the bytes asked for: every pair of
// byte values side by side at every position of a block, short blocks that
// stop at their length with NUL as a separator, and the quote parity carried
// from block to block. Built twice: over the SSE2 path and, as
// addon.portable.*, over the word-at-a-time one.
#include "block_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace detail = plindar_core::basicFunc::detail;

namespace {

// One bit a byte, lowest byte first: set where the byte is wanted, found one
// byte at a time.
std::uint64_t bytesEqual(const std::string& block, char wanted) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        bits |= std::uint64_t{block[i] == wanted} << i;
    }
    return bits;
}

void expectMasks(const std::string& block, char first, char second) {
    const detail::blockMasks masks = detail::readBlock(block.data(), block.size(), first, second);
    EXPECT_EQ(bytesEqual(block, '"'), masks.quotes);
    EXPECT_EQ(bytesEqual(block, first), masks.first);
    EXPECT_EQ(bytesEqual(block, second), masks.second);
}

// Every byte value beside every other, in both orders and at both parities of
// position, against every pattern: the comparisons within a word must not
// reach into the byte next door, whatever its high bit.
TEST(BlockMasks, MarkEveryByteValueBesideEveryOther) {
    for (int pattern = 0; pattern < 256; ++pattern) {
        for (int other = 0; other < 256; ++other) {
            SCOPED_TRACE("pattern " + std::to_string(pattern) + ", other " + std::to_string(other));
            std::string block(64, static_cast<char>(pattern));
            for (std::size_t i = 0; i < 64; i += 2) {
                block[i] = static_cast<char>(other);
            }
            expectMasks(block, static_cast<char>(pattern), static_cast<char>(other ^ 0x80));
            block.insert(block.begin(), block.back());
            block.pop_back();
            expectMasks(block, static_cast<char>(pattern), static_cast<char>(other));
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Blocks of every length up to 64, read through the padded copy: nothing past
// the length is marked, not even by a NUL separator, which the padding holds.
TEST(BlockMasks, ShortBlocksStopAtTheirLength) {
    std::mt19937 random(20261220);
    const std::string alphabet = std::string("\",\n\0\x80\xFF"
                                             "a",
                                             7);
    for (int round = 0; round < 200; ++round) {
        for (std::size_t length = 0; length <= 64; ++length) {
            std::string block;
            for (std::size_t i = 0; i < length; ++i) {
                block += alphabet[random() % alphabet.size()];
            }
            SCOPED_TRACE("length " + std::to_string(length) + ", round " + std::to_string(round));
            expectMasks(block, ',', '\n');
            expectMasks(block, '\0', '\n');
            expectMasks(block, '\xFF', '\0');
        }
    }
}

// The bytes inside quotes, found one byte at a time: from an opening quote up to
// the byte before its closing one, the opening quote included.
TEST(BlockMasks, QuotedBytesCarryTheParityFromBlockToBlock) {
    std::mt19937_64 random(20261221);
    bool inside = false;
    std::uint64_t odd = 0;
    for (int block = 0; block < 2000; ++block) {
        // Sparse and dense quotes alike.
        const std::uint64_t quotes = block % 3 == 0 ? random() : random() & random() & random();
        std::uint64_t expected = 0;
        for (int i = 0; i < 64; ++i) {
            inside ^= (quotes >> i & 1) != 0;
            expected |= std::uint64_t{inside} << i;
        }
        ASSERT_EQ(expected, detail::quotedBytes(quotes, odd)) << "block " << block;
        ASSERT_EQ(inside ? ~std::uint64_t{0} : 0, odd) << "block " << block;
    }
}

} // namespace
