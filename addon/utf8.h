// Strict UTF-8: the only form in which the add-on accepts text, on standard
// input and in its arguments.
#pragma once

#include <string_view>

namespace plindar_core {

// True when the bytes are well-formed UTF-8: false for overlong forms, surrogates,
// code points above U+10FFFF, stray continuation bytes and truncated sequences.
// NUL and noncharacters such as U+FFFF are valid text.
bool isValidUtf8(std::string_view bytes);

// The text without one leading byte-order mark (EF BB BF); unchanged when it has none.
std::string_view dropByteOrderMark(std::string_view text);

} // namespace plindar_core
