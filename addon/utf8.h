// Strict UTF-8: the only form in which the add-on accepts text, on standard
// input and in its arguments.
#pragma once

#include <cstddef>
#include <string_view>

namespace plindar_core {

// True when the bytes are well-formed UTF-8: false for overlong forms, surrogates,
// code points above U+10FFFF, stray continuation bytes and truncated sequences.
// NUL and noncharacters such as U+FFFF are valid text.
bool isValidUtf8(std::string_view bytes);

// How many bytes at the end begin a character that they do not finish (0 to 3).
// A text that comes in parts is checked part by part with these bytes moved to
// the front of the next part: cut there, well-formed text falls into well-formed
// parts, and text that is not falls into at least one part that is not.
std::size_t unfinishedTail(std::string_view bytes);

// The length of the UTF-8 sequence that the byte begins: 1 for ASCII, and also
// for a byte that begins none, which then fails the check as a character of its own.
constexpr std::size_t sequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The text without one leading byte-order mark (EF BB BF); unchanged when it has none.
std::string_view dropByteOrderMark(std::string_view text);

} // namespace plindar_core
