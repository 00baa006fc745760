// Before and after a change: bench/run --sets japanese-1k,japanese-100,typical-100
// Strict conversion, streamed: each character's bytes looked up in a table that
// iconv fills as characters are met, one shift state carried from piece to piece.
//
// Runs of ASCII in the initial shift state are copied as they are: CP932 and
// EUC-JP map every ASCII byte to itself and keep no state, and ISO-2022-JP in
// ASCII writes ASCII as itself and stays there. ESC, SO and SI leave the runs in
// ISO-2022-JP, where the table refuses them. In any other shift state ASCII goes
// through the table too, which writes the escape back to ASCII that iconv writes.
#include "encoder.h"

#include "character_table.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
// PLINDAR_PORTABLE_BLOCKS takes the word-at-a-time path, the one processors
// without SSE2 run, so that an x86 build can test it too.
#if defined(__SSE2__) && !defined(PLINDAR_PORTABLE_BLOCKS)
#define PLINDAR_SSE2_BLOCKS
#include <emmintrin.h>
#endif

namespace plindar_core {

namespace {

constexpr std::size_t bufferSize = std::size_t{256} << 10;

// True when the ASCII byte ends a run of ASCII: ESC, SO or SI in ISO-2022-JP.
constexpr bool isShiftByte(unsigned char byte) {
    return byte == 0x1B || byte == 0x0E || byte == 0x0F;
}

#if defined(PLINDAR_SSE2_BLOCKS)
// How many of the 16 bytes at p, from the first, are plain ASCII: below 0x80,
// and where stops none of ESC, SO and SI (both of which become 0x0F when their
// lowest bit is set).
template <bool stops> std::size_t plainAsciiOf16(const unsigned char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int marks = _mm_movemask_epi8(bytes);
    if constexpr (stops) {
        const __m128i low = _mm_or_si128(bytes, _mm_set1_epi8(0x01));
        marks |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x1B))) |
                 _mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_set1_epi8(0x0F)));
    }
    return marks == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(unsigned(marks)));
}
#else
constexpr std::uint64_t everyByte(unsigned char b) {
    return 0x0101010101010101ULL * b;
}

// The same a word at a time. A mark (0x80) at each byte of the word that is no
// plain ASCII; only the mark of the first such byte is exact, the one that counts.
template <bool stops> std::uint64_t stopMarks(std::uint64_t word) {
    std::uint64_t marks = word & everyByte(0x80);
    if constexpr (stops) {
        const auto zeroes = [](std::uint64_t v) {
            return (v - everyByte(0x01)) & ~v & everyByte(0x80);
        };
        marks |=
            zeroes(word ^ everyByte(0x1B)) | zeroes((word | everyByte(0x01)) ^ everyByte(0x0F));
    }
    return marks;
}

// How many bytes of the word, as read from memory, come before the first mark.
inline std::size_t bytesBeforeMark(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::big) {
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
    }
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

template <bool stops> std::size_t plainAsciiOf16(const unsigned char* p) {
    std::uint64_t words[2];
    std::memcpy(words, p, sizeof words);
    if (const std::uint64_t marks = stopMarks<stops>(words[0]); marks != 0) {
        return bytesBeforeMark(marks);
    }
    const std::uint64_t marks = stopMarks<stops>(words[1]);
    return marks == 0 ? 16 : 8 + bytesBeforeMark(marks);
}
#endif

// The bits of the first three bytes of a word read from memory that make a
// three-byte UTF-8 sequence, and their values there.
constexpr bool littleEndian = std::endian::native == std::endian::little;
constexpr std::uint32_t threeByteMask = littleEndian ? 0x00C0C0F0 : 0xF0C0C000;
constexpr std::uint32_t threeBytePattern = littleEndian ? 0x008080E0 : 0xE0808000;

constexpr char32_t notUtf8 = 0xFFFFFFFF;

constexpr bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence of length bytes at s, length
// being sequenceLength of its first byte; notUtf8 for an overlong form, a
// surrogate, a code point above U+10FFFF or a missing continuation byte.
char32_t decode(const unsigned char* s, std::size_t length) {
    switch (length) {
    case 1:
        return s[0] < 0x80 ? s[0] : notUtf8;
    case 2:
        if (s[0] < 0xC2 || !isContinuation(s[1])) {
            return notUtf8;
        }
        return char32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    case 3: {
        if (!isContinuation(s[1]) || !isContinuation(s[2])) {
            return notUtf8;
        }
        const char32_t c = char32_t(s[0] & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
        return c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) ? notUtf8 : c;
    }
    default: {
        if (s[0] > 0xF4 || !isContinuation(s[1]) || !isContinuation(s[2]) ||
            !isContinuation(s[3])) {
            return notUtf8;
        }
        const char32_t c = char32_t(s[0] & 0x07) << 18 | char32_t(s[1] & 0x3F) << 12 |
                           char32_t(s[2] & 0x3F) << 6 | (s[3] & 0x3F);
        return c < 0x10000 || c > 0x10FFFF ? notUtf8 : c;
    }
    }
}

// An encoding's name and its labels, as the WHATWG Encoding Standard lists them;
// browsers know an encoding by nothing else.
struct encodingLabels {
    std::string_view name;
    std::array<std::string_view, 8> labels; // unused places empty
};

// clang-format off
constexpr encodingLabels utf8Labels{"UTF-8", {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}};
constexpr encodingLabels shiftJisLabels{"Shift_JIS", {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis"}};
constexpr encodingLabels eucJpLabels{"EUC-JP", {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}};
constexpr encodingLabels iso2022JpLabels{"ISO-2022-JP", {"csiso2022jp", "iso-2022-jp"}};
// clang-format on

const encodingLabels& labelsOf(outputEncoding encoding) {
    switch (encoding) {
    case outputEncoding::shiftJis:
        return shiftJisLabels;
    case outputEncoding::eucJp:
        return eucJpLabels;
    case outputEncoding::iso2022Jp:
        return iso2022JpLabels;
    case outputEncoding::utf8:
        break;
    }
    return utf8Labels;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

} // namespace

outputEncoding selectEncoding(std::string_view encode) {
    if (encode == "Shift-JIS") {
        return outputEncoding::shiftJis;
    }
    if (encode == "EUC") {
        return outputEncoding::eucJp;
    }
    if (encode == "JIS") {
        return outputEncoding::iso2022Jp;
    }
    return outputEncoding::utf8;
}

std::string_view declaredName(std::string_view encode) {
    const encodingLabels& written = labelsOf(selectEncoding(encode));
    const bool isLabel = std::ranges::any_of(written.labels, [encode](std::string_view label) {
        return !label.empty() && equalsIgnoringAsciiCase(encode, label);
    });
    return isLabel ? encode : written.name;
}

const char* converterName(outputEncoding encoding) {
    switch (encoding) {
    case outputEncoding::shiftJis:
        return "CP932";
    case outputEncoding::eucJp:
        return "EUC-JP";
    case outputEncoding::iso2022Jp:
        return "ISO-2022-JP";
    case outputEncoding::utf8:
        break;
    }
    return "UTF-8";
}

encodingSink::encodingSink(outputEncoding encoding, byteSink& out)
    : encoding(encoding), out(out), stopsAtShifts(encoding == outputEncoding::iso2022Jp) {
    if (encoding == outputEncoding::utf8) {
        return; // UTF-8 in, UTF-8 out: nothing to convert
    }
    table = std::make_unique<characterTable>(encoding);
    if (!table->isOpen()) {
        status = result::converterMissing;
        return;
    }
    buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
}

encodingSink::~encodingSink() = default;

std::size_t encodingSink::tableRows() const {
    return table ? table->rowsInUse() : 0;
}

bool encodingSink::fail(result why) {
    status = why;
    return false;
}

bool encodingSink::put(std::string_view bytes) {
    if (status != result::ok) {
        return false;
    }
    if (encoding == outputEncoding::utf8) {
        return out.put(bytes) || fail(result::sinkFailed);
    }
    if (pendingSize > 0 && !completePending(bytes)) {
        return false;
    }
    return convert(bytes);
}

// Finishes the character that the last put left unfinished with the first bytes of
// this one, and takes those bytes off the front.
bool encodingSink::completePending(std::string_view& bytes) {
    const std::size_t need = sequenceLength(static_cast<unsigned char>(pending[0]));
    const std::size_t take = std::min(need - pendingSize, bytes.size());
    std::memcpy(pending.data() + pendingSize, bytes.data(), take);
    pendingSize += take;
    bytes.remove_prefix(take);
    if (pendingSize < need) {
        return true;
    }
    pendingSize = 0;
    const std::array<char, 4> character = pending;
    return convert(std::string_view(character.data(), need));
}

bool encodingSink::convert(std::string_view bytes) {
    return table->shiftStateCount() == 1 ? convertIn<1>(bytes) : convertIn<3>(bytes);
}

// The loop over characters, for an encoding of one shift state (Shift-JIS,
// EUC-JP) or three (ISO-2022-JP). The output and the state are kept in locals,
// which the byte copies would otherwise make the compiler reload from the
// members at every character. Plain ASCII in the initial state is copied 16
// bytes at a time; a run of three-byte characters, most of a Japanese text, goes
// round a loop of its own; everything else, and the last bytes of the piece,
// take the way of oneCharacter.
template <std::uint8_t shiftStates> bool encodingSink::convertIn(std::string_view bytes) {
    constexpr bool stops = shiftStates > 1;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    const std::unique_ptr<characterForm[]>* const rows = table->rowIndex();
    const characterForm* const* const threeByteRows = table->threeByteRowIndex();
    char* const start = buffer.get();
    char* const full = start + bufferSize - 16; // room for 16 bytes of ASCII or a form
    char* to = start + used;
    std::uint8_t state = shiftStates == 1 ? 0 : shift;
    while (in < end) {
        if (to > full) {
            used = static_cast<std::size_t>(to - start);
            if (!flushOutput()) {
                return false;
            }
            to = start;
        }
        const unsigned char lead = *in;
        if (state == 0 && lead < 0x80 && end - in >= 16) {
            // Sixteen bytes copied at once, of which those before the first that
            // is no plain ASCII count; on so while all of them do and there is room.
            std::size_t plain;
            do {
                plain = plainAsciiOf16<stops>(in);
                std::memcpy(to, in, 16);
                to += plain;
                in += plain;
            } while (plain == 16 && end - in >= 16 && to <= full);
            if (plain > 0) {
                continue;
            }
        }
        if ((lead & 0xF0) == 0xE0) {
            // As many as fit in the buffer, while they are well-formed and their
            // forms are known.
            const std::size_t room =
                static_cast<std::size_t>(full - to) / sizeof(characterForm) + 1;
            const auto* const last =
                in + 3 * std::min(room, static_cast<std::size_t>(end - in - 1) / 3);
            const auto* const first = in;
            // The form of the three-byte character at in from the state, or nullptr
            // where it is not one or its form is not known yet.
            const auto formAt = [threeByteRows](const unsigned char* at, std::uint8_t from) {
                // 1110xxxx 10xxxxxx 10xxxxxx, tested in one word of four bytes (so the
                // last character stays a byte short of the end); an overlong form or
                // a surrogate finds no row.
                std::uint32_t word;
                std::memcpy(&word, at, sizeof word);
                if ((word & threeByteMask) != threeBytePattern) {
                    return static_cast<const characterForm*>(nullptr);
                }
                const char32_t c =
                    char32_t(at[0] & 0x0F) << 12 | char32_t(at[1] & 0x3F) << 6 | (at[2] & 0x3F);
                const characterForm* row = threeByteRows[c >> 8];
                if (row == nullptr) {
                    return static_cast<const characterForm*>(nullptr);
                }
                const characterForm* form = row + (c & 0xFF) * shiftStates + from;
                return form->size < characterForm::refused ? form : nullptr;
            };
            // The first character may change the state (into JIS X 0208, with its
            // escape); the others are looked up in the state it leaves, held fixed so
            // that no look-up waits for the one before, and the loop is left where
            // it changes after all.
            if (const characterForm* form = first < last ? formAt(in, state) : nullptr) {
                std::memcpy(to, form, sizeof *form);
                to += form->size;
                in += 3;
                state = shiftStates == 1 ? 0 : form->next;
                const std::uint8_t runState = state;
                while (in < last) {
                    form = formAt(in, runState);
                    if (form == nullptr) {
                        break;
                    }
                    std::memcpy(to, form, sizeof *form);
                    to += form->size;
                    in += 3;
                    if (shiftStates > 1 && form->next != runState) {
                        state = form->next;
                        break;
                    }
                }
            }
            if (in != first) {
                continue;
            }
        }
        if (lead < 0x80 && rows[0] != nullptr) {
            // ASCII outside the initial state: in ISO-2022-JP, after every cell of
            // kanji, with the escape back to ASCII.
            const characterForm& form = rows[0][lead * shiftStates + state];
            if (form.size < characterForm::refused) {
                std::memcpy(to, &form, sizeof form);
                to += form.size;
                state = shiftStates == 1 ? 0 : form.next;
                ++in;
                continue;
            }
        }
        used = static_cast<std::size_t>(to - start);
        shift = state;
        const std::optional<std::size_t> taken = oneCharacter(in, end);
        if (!taken) {
            return false;
        }
        in += *taken;
        to = start + used;
        state = shiftStates == 1 ? 0 : shift;
    }
    used = static_cast<std::size_t>(to - start);
    shift = state;
    return true;
}

// Converts the character at in, writing at used (which has room for a form) and
// moving on from shift; how many bytes it took, or std::nullopt on failure. The
// rest of the bytes when they begin a character that they do not finish: they
// are kept for the next put. (in is not taken by reference, which would keep
// the caller's copy in memory rather than in a register.)
std::optional<std::size_t> encodingSink::oneCharacter(const unsigned char* in,
                                                      const unsigned char* end) {
    const unsigned char lead = *in;
    if (shift == 0 && lead < 0x80 && !(stopsAtShifts && isShiftByte(lead))) {
        buffer[used++] = static_cast<char>(lead);
        return 1;
    }
    const std::size_t length = sequenceLength(lead);
    if (length > static_cast<std::size_t>(end - in)) {
        pendingSize = static_cast<std::size_t>(end - in);
        std::memcpy(pending.data(), in, pendingSize);
        return pendingSize;
    }
    const char32_t c = decode(in, length);
    const characterForm* form = c == notUtf8 ? nullptr : table->find(c, shift);
    if (form == nullptr) {
        fail(result::unconvertible);
        return std::nullopt;
    }
    std::memcpy(buffer.get() + used, form, sizeof *form);
    used += form->size;
    shift = form->next;
    return length;
}

bool encodingSink::emit(std::string_view bytes) {
    if (used + bytes.size() > bufferSize) {
        if (!flushOutput()) {
            return false;
        }
        if (bytes.size() > bufferSize) {
            return out.put(bytes) || fail(result::sinkFailed);
        }
    }
    std::memcpy(buffer.get() + used, bytes.data(), bytes.size());
    used += bytes.size();
    return true;
}

bool encodingSink::flushOutput() {
    if (used == 0) {
        return true;
    }
    const bool ok = out.put(std::string_view(buffer.get(), used));
    used = 0;
    return ok || fail(result::sinkFailed);
}

encodingSink::result encodingSink::finish() {
    if (status != result::ok || encoding == outputEncoding::utf8) {
        return status;
    }
    if (pendingSize > 0) {
        fail(result::unconvertible);
        return status;
    }
    // Back to the initial shift state, with the bytes iconv writes for that.
    if (shift != 0) {
        const std::string* back = table->resetBytes(shift);
        if (back == nullptr) {
            fail(result::unconvertible);
            return status;
        }
        if (!emit(*back)) {
            return status;
        }
        shift = 0;
    }
    flushOutput();
    return status;
}

} // namespace plindar_core
