// Before and after a change: bench/run --sets japanese-1k,japanese-100
// The table is filled from iconv one character at a time, the first time the
// character is met in a shift state, so that iconv stays the authority on every
// byte while a small input asks it only about the characters it holds. To ask
// about a shift state other than the initial one, iconv is first led into it by
// a character that it writes in that state's set.
#include "character_table.h"

#include <algorithm>
#include <cstring>

namespace plindar_core {

namespace {

constexpr std::size_t rowCount = 0x110000 >> 8;

// A character that iconv writes in the set of the ISO-2022-JP shift state, so
// that converting it leaves iconv in that state: none for ASCII, the yen sign
// for JIS X 0201 Roman, hiragana a for JIS X 0208.
constexpr char32_t leadsInto[3] = {0, 0xA5, 0x3042};

// True when the character is refused although iconv takes it: iconv drops the
// tag characters U+E0000..U+E007F without a word and writes the C1 controls
// U+0080..U+009F in EUC-JP as single bytes that no EUC-JP reader takes; ESC, SO
// and SI switch an ISO-2022-JP reader's character set, so that it would read the
// rest of the page, markup included, as other text.
bool refusedOnTop(char32_t c, outputEncoding encoding) {
    if (c >= 0xE0000 && c <= 0xE007F) {
        return true;
    }
    if (encoding == outputEncoding::eucJp) {
        return c >= 0x80 && c <= 0x9F;
    }
    return encoding == outputEncoding::iso2022Jp && (c == 0x1B || c == 0x0E || c == 0x0F);
}

// The ISO-2022-JP shift state that the escape sequence at the start of bytes
// selects; -1 for a sequence that is none of the three.
int shiftSelectedBy(std::string_view bytes) {
    const std::string_view escape = bytes.substr(0, 3);
    if (escape == "\x1B(B") {
        return 0;
    }
    if (escape == "\x1B(J") {
        return 1;
    }
    return escape == "\x1B$B" ? 2 : -1;
}

// The shift state after the ISO-2022-JP bytes, from the last escape sequence in
// them; -1 for one the table does not know. Their text bytes are 0x21..0x7E (or
// ASCII controls), never ESC.
int shiftAfter(std::string_view bytes, int shift) {
    for (std::size_t at = bytes.find('\x1B'); at != std::string_view::npos;
         at = bytes.find('\x1B', at + 1)) {
        shift = shiftSelectedBy(bytes.substr(at));
        if (shift < 0) {
            return -1;
        }
    }
    return shift;
}

// The UTF-8 bytes of the code point; the buffer holds at least 4 bytes.
std::size_t encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

} // namespace

characterTable::characterTable(outputEncoding encoding)
    : encoding(encoding), shiftStates(encoding == outputEncoding::iso2022Jp ? 3 : 1),
      rows(rowCount) {
    handle = iconv_open(converterName(encoding), "UTF-8");
}

characterTable::~characterTable() {
    if (isOpen()) {
        iconv_close(handle);
    }
}

characterForm* characterTable::newRow(std::unique_ptr<characterForm[]>& row) {
    row = std::make_unique<characterForm[]>(std::size_t{256} * shiftStates);
    const auto number = static_cast<std::size_t>(&row - rows.data());
    if (number >= 0x08 && number < 0x100 && (number < 0xD8 || number > 0xDF)) {
        threeByteRows[number] = row.get();
    }
    return row.get();
}

std::size_t characterTable::rowsInUse() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(rows, [](const auto& row) { return row != nullptr; }));
}

// What iconv writes for the character from the state it is in; std::nullopt
// when it has no form for it.
std::optional<std::string> characterTable::convert(char32_t c) {
    char in[4];
    char* inPtr = in;
    std::size_t inLeft = encodeUtf8(c, in);
    char out[16];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

// Puts iconv in its initial state, then leads it into the shift state; false
// when the character meant to lead there did not.
bool characterTable::enter(std::uint8_t shift) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    if (shift == 0) {
        return true;
    }
    const std::optional<std::string> led = convert(leadsInto[shift]);
    return led && shiftAfter(*led, 0) == shift;
}

const characterForm* characterTable::ask(char32_t c, std::uint8_t shift) {
    characterForm& form = rowOf(c)[(c & 0xFF) * shiftStates + shift];
    form.size = characterForm::refused; // until iconv's answer is known to be usable
    if (refusedOnTop(c, encoding) || !enter(shift)) {
        return nullptr;
    }
    const std::optional<std::string> bytes = convert(c);
    // No form is longer than an escape sequence and two bytes; a longer one would
    // be refused, and the test of every code point shows that none is.
    if (!bytes || bytes->size() > characterForm::capacity) {
        return nullptr;
    }
    const int next = shiftStates == 1 ? 0 : shiftAfter(*bytes, shift);
    if (next < 0) {
        return nullptr; // an escape into a set the table does not know
    }
    std::memcpy(form.bytes.data(), bytes->data(), bytes->size());
    form.next = static_cast<std::uint8_t>(next);
    form.size = static_cast<std::uint8_t>(bytes->size());
    return &form;
}

const std::string* characterTable::resetBytes(std::uint8_t shift) {
    if (!resetAsked[shift]) {
        resetAsked[shift] = true;
        char out[16];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        if (enter(shift) &&
            iconv(handle, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            resets[shift].emplace(out, static_cast<std::size_t>(outPtr - out));
        }
    }
    return resets[shift] ? &*resets[shift] : nullptr;
}

} // namespace plindar_core
