// Before and after a change: bench/run --sets japanese-10
// Strict conversion through the C library's iconv, streamed: one handle, one
// shift state, fed the document chunk by chunk.
//
// Runs of ASCII skip iconv where the result is provably the same bytes: CP932
// and EUC-JP map every ASCII byte to itself and keep no state. ISO-2022-JP does
// keep a state (ASCII, JIS X 0201 Roman, JIS X 0208), and the C library returns
// to ASCII before every line feed, so there ASCII is passed straight through
// only from the start of the document or after a line feed that went through
// iconv; everything else goes through iconv, which then writes exactly the
// escapes it would have written over the whole document at once.
#include "encoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace plindar_core {

namespace {

constexpr std::size_t bufferSize = std::size_t{256} << 10;

// How many bytes at the start are ASCII.
std::size_t asciiPrefixLength(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
    }
    return i;
}

// How many bytes at the start are not ASCII.
std::size_t nonAsciiPrefixLength(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) {
        ++i;
    }
    return i;
}

// The length of the UTF-8 sequence that the byte begins; 1 for a byte that begins
// none, which iconv then refuses.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

bool isValidHandle(iconv_t handle) {
    return handle != reinterpret_cast<iconv_t>(-1);
}

// True when the UTF-8 bytes hold a character that the C library would accept
// without writing it faithfully: the tag characters U+E0000..U+E007F, which its
// CP932 and EUC-JP converters drop without a word, and for EUC-JP the C1 controls
// U+0080..U+009F, which it writes as single bytes that an EUC-JP reader rejects.
bool holdsUnfaithfulCharacter(std::string_view utf8, outputEncoding encoding) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (s[i] == 0xF3 && s[i + 1] == 0xA0 && i + 2 < utf8.size() && s[i + 2] <= 0x81) {
            return true;
        }
        if (encoding == outputEncoding::eucJp && s[i] == 0xC2 && s[i + 1] <= 0x9F) {
            return true;
        }
    }
    return false;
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

encodingSink::encodingSink(outputEncoding encoding, byteSink& out) : encoding(encoding), out(out) {
    if (encoding == outputEncoding::utf8) {
        return; // UTF-8 in, UTF-8 out: nothing to convert
    }
    handle = iconv_open(converterName(encoding), "UTF-8");
    if (!isValidHandle(handle)) {
        status = result::converterMissing;
        return;
    }
    buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
}

encodingSink::~encodingSink() {
    if (isValidHandle(handle)) {
        iconv_close(handle);
    }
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
    // ESC, SO and SI switch an ISO-2022-JP reader's character set: written as
    // they are, they would make it read the rest of the page as other text. They
    // stand for nothing else in UTF-8, so a look at the bytes finds them.
    if (encoding == outputEncoding::iso2022Jp &&
        bytes.find_first_of(std::string_view("\x1B\x0E\x0F", 3)) != std::string_view::npos) {
        return fail(result::unconvertible);
    }
    if (!pending.empty() && !completePending(bytes)) {
        return false;
    }
    return convertRuns(bytes);
}

// Finishes the character that the last put left unfinished with the first bytes of
// this one, and takes those bytes off the front.
bool encodingSink::completePending(std::string_view& bytes) {
    const std::size_t need = sequenceLength(static_cast<unsigned char>(pending[0]));
    const std::size_t take = std::min(need - pending.size(), bytes.size());
    pending.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (pending.size() < need) {
        return true;
    }
    const std::string character = std::move(pending);
    pending.clear();
    return throughIconv(character, false);
}

bool encodingSink::convertRuns(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!inShiftedStretch) {
            const std::size_t ascii = asciiPrefixLength(bytes);
            if (ascii > 0 && !emit(bytes.substr(0, ascii))) {
                return false;
            }
            bytes.remove_prefix(ascii);
            if (bytes.empty()) {
                return true;
            }
        }
        std::size_t length;
        if (encoding == outputEncoding::iso2022Jp) {
            // Through iconv up to and including the next line feed, where it is
            // back in ASCII.
            const std::size_t lineFeed = bytes.find('\n');
            inShiftedStretch = lineFeed == std::string_view::npos;
            length = inShiftedStretch ? bytes.size() : lineFeed + 1;
        } else {
            length = nonAsciiPrefixLength(bytes);
        }
        if (!throughIconv(bytes.substr(0, length), length == bytes.size())) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

// Converts the bytes; when mayEndUnfinished, a character cut off at the end is
// kept for the next put instead of counting as unconvertible.
bool encodingSink::throughIconv(std::string_view bytes, bool mayEndUnfinished) {
    if (holdsUnfaithfulCharacter(bytes, encoding)) {
        return fail(result::unconvertible);
    }
    // iconv's interface takes a non-const input pointer; it only reads through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outStart = buffer.get() + used;
        char* outPtr = outStart;
        std::size_t outLeft = bufferSize - used;
        const std::size_t done = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        used += static_cast<std::size_t>(outPtr - outStart);
        if (done != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            if (!flushOutput()) {
                return false;
            }
            continue;
        }
        if (errno == EINVAL && mayEndUnfinished) {
            pending.assign(in, inLeft);
            return true;
        }
        return fail(result::unconvertible); // EILSEQ, or EINVAL in a finished piece
    }
    return true;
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
    if (!pending.empty()) {
        fail(result::unconvertible);
        return status;
    }
    // Back to the initial shift state; after a final line feed this writes nothing.
    for (;;) {
        char* outStart = buffer.get() + used;
        char* outPtr = outStart;
        std::size_t outLeft = bufferSize - used;
        const std::size_t done = iconv(handle, nullptr, nullptr, &outPtr, &outLeft);
        used += static_cast<std::size_t>(outPtr - outStart);
        if (done != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != E2BIG) {
            fail(result::unconvertible);
            return status;
        }
        if (!flushOutput()) {
            return status;
        }
    }
    flushOutput();
    return status;
}

} // namespace plindar_core
