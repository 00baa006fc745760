// The bytes of each character in a Japanese output encoding, asked of the C
// library's iconv the first time the character is met and looked up after that,
// with the characters refused on top of iconv's own refusals.
#pragma once

#include "encoder.h"

#include <array>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plindar_core {

// One character's form from one shift state: the bytes iconv writes for it there,
// an escape sequence first when the state changes, and the state after them.
// The bytes come first, so that a copy of the whole form (8 bytes, one move) puts
// them in place; what follows them there is overwritten next.
struct characterForm {
    static constexpr std::uint8_t notAsked = 0xFF;
    static constexpr std::uint8_t refused = 0xFE;
    static constexpr std::size_t capacity = 6; // ESC $ B and two bytes fit

    std::array<char, capacity> bytes{};
    std::uint8_t size = notAsked; // how many of bytes are written, or one of the marks
    std::uint8_t next = 0;        // the shift state after the character
};
static_assert(sizeof(characterForm) == 8);

// Shift-JIS (CP932), EUC-JP or ISO-2022-JP, one code point at a time. Shift
// state 0 is the initial one (ASCII); only ISO-2022-JP has others: 1 for JIS X
// 0201 Roman, 2 for JIS X 0208. Owns its iconv handle. Memory: a row of 256 code
// points in every shift state (2 KiB, 6 KiB for ISO-2022-JP) for each row in
// which a character was met.
class characterTable {
public:
    explicit characterTable(outputEncoding encoding);
    ~characterTable();
    characterTable(const characterTable&) = delete;
    characterTable& operator=(const characterTable&) = delete;

    // False when the C library has no converter for the encoding; nothing converts then.
    bool isOpen() const { return handle != reinterpret_cast<iconv_t>(-1); }

    // The form of the code point (at most U+10FFFF, not a surrogate) from the shift
    // state; nullptr when it has none that a reader takes as that character.
    const characterForm* find(char32_t c, std::uint8_t shift) {
        const characterForm& form = rowOf(c)[(c & 0xFF) * shiftStates + shift];
        if (form.size < characterForm::refused) {
            return &form;
        }
        return form.size == characterForm::notAsked ? ask(c, shift) : nullptr;
    }

    // The rows by code point / 256, each empty until a character of it is met; in a
    // row, the form of code point c from shift state s stands at (c % 256) * shift
    // states + s. Looked up directly in the encoder's loop, find for the rest.
    const std::unique_ptr<characterForm[]>* rowIndex() const { return rows.data(); }
    // The same rows for U+0000..U+FFFF, but only where three bytes of UTF-8 may
    // encode them: nullptr below U+0800 and for the surrogates, so that a look-up
    // of an overlong form or a surrogate finds no row, as one not yet made.
    const characterForm* const* threeByteRowIndex() const { return threeByteRows.data(); }
    std::uint8_t shiftStateCount() const { return shiftStates; }

    // The bytes that return from the shift state to the initial one at the end;
    // nullptr when iconv could not give them.
    const std::string* resetBytes(std::uint8_t shift);

    // How many rows hold characters met so far, for the tests of the memory bound.
    std::size_t rowsInUse() const;

private:
    characterForm* rowOf(char32_t c) {
        std::unique_ptr<characterForm[]>& row = rows[c >> 8];
        return row ? row.get() : newRow(row);
    }
    characterForm* newRow(std::unique_ptr<characterForm[]>& row);
    const characterForm* ask(char32_t c, std::uint8_t shift);
    bool enter(std::uint8_t shift);
    std::optional<std::string> convert(char32_t c);

    outputEncoding encoding;
    std::uint8_t shiftStates;
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    std::vector<std::unique_ptr<characterForm[]>> rows; // by code point / 256, on first use
    std::array<const characterForm*, 256> threeByteRows{};
    std::array<std::optional<std::string>, 3> resets; // by shift state, once asked
    std::array<bool, 3> resetAsked{};
};

} // namespace plindar_core
