// The encoder as it was before the table of characters: every stretch of
// non-ASCII text through the C library's iconv, one handle and one shift state
// for the whole stream, and the same refusals on top. The encoder of the add-on
// is held to it, character by character, in every shift state.
//
// Runs of ASCII skip iconv where the result is provably the same bytes: CP932
// and EUC-JP map every ASCII byte to itself and keep no state. ISO-2022-JP does
// keep a state (ASCII, JIS X 0201 Roman, JIS X 0208), and the C library returns
// to ASCII before every line feed, so there ASCII is passed straight through
// only from the start of the document or after a line feed that went through
// iconv; everything else goes through iconv, which then writes exactly the
// escapes it would have written over the whole document at once.
#pragma once

#include "byte_sink.h"
#include "encoder.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>
#include <string_view>

namespace reference {

namespace detail {

constexpr std::size_t bufferSize = std::size_t{256} << 10;

// How many bytes at the start are ASCII.
inline std::size_t asciiPrefixLength(std::string_view bytes) {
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
inline std::size_t nonAsciiPrefixLength(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80) {
        ++i;
    }
    return i;
}

inline bool isValidHandle(iconv_t handle) {
    return handle != reinterpret_cast<iconv_t>(-1);
}

// True when the UTF-8 bytes hold a character that the C library would accept
// without writing it faithfully: the tag characters U+E0000..U+E007F, which its
// CP932 and EUC-JP converters drop without a word, and for EUC-JP the C1 controls
// U+0080..U+009F, which it writes as single bytes that an EUC-JP reader rejects.
inline bool holdsUnfaithfulCharacter(std::string_view utf8, plindar_core::outputEncoding encoding) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (s[i] == 0xF3 && s[i + 1] == 0xA0 && i + 2 < utf8.size() && s[i + 2] <= 0x81) {
            return true;
        }
        if (encoding == plindar_core::outputEncoding::eucJp && s[i] == 0xC2 && s[i + 1] <= 0x9F) {
            return true;
        }
    }
    return false;
}

} // namespace detail

// Converts a UTF-8 byte stream as plindar_core::encodingSink does, with the same
// results, through iconv alone.
class iconvEncodingSink : public plindar_core::byteSink {
public:
    using result = plindar_core::encodingSink::result;

    iconvEncodingSink(plindar_core::outputEncoding encoding, plindar_core::byteSink& out);
    ~iconvEncodingSink() override;
    iconvEncodingSink(const iconvEncodingSink&) = delete;
    iconvEncodingSink& operator=(const iconvEncodingSink&) = delete;

    bool put(std::string_view bytes) override;
    result finish();
    result state() const { return status; }

private:
    bool convertRuns(std::string_view bytes);
    bool completePending(std::string_view& bytes);
    bool throughIconv(std::string_view bytes, bool mayEndUnfinished);
    bool emit(std::string_view bytes);
    bool flushOutput();
    bool fail(result why);

    plindar_core::outputEncoding encoding;
    plindar_core::byteSink& out;
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    result status = result::ok;
    std::string pending;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    bool inShiftedStretch = false;
};

inline iconvEncodingSink::iconvEncodingSink(plindar_core::outputEncoding encoding,
                                            plindar_core::byteSink& out)
    : encoding(encoding), out(out) {
    if (encoding == plindar_core::outputEncoding::utf8) {
        return; // UTF-8 in, UTF-8 out: nothing to convert
    }
    handle = iconv_open(plindar_core::converterName(encoding), "UTF-8");
    if (!detail::isValidHandle(handle)) {
        status = result::converterMissing;
        return;
    }
    buffer = std::make_unique_for_overwrite<char[]>(detail::bufferSize);
}

inline iconvEncodingSink::~iconvEncodingSink() {
    if (detail::isValidHandle(handle)) {
        iconv_close(handle);
    }
}

inline bool iconvEncodingSink::fail(result why) {
    status = why;
    return false;
}

inline bool iconvEncodingSink::put(std::string_view bytes) {
    if (status != result::ok) {
        return false;
    }
    if (encoding == plindar_core::outputEncoding::utf8) {
        return out.put(bytes) || fail(result::sinkFailed);
    }
    // ESC, SO and SI switch an ISO-2022-JP reader's character set: written as
    // they are, they would make it read the rest of the page as other text. They
    // stand for nothing else in UTF-8, so a look at the bytes finds them.
    if (encoding == plindar_core::outputEncoding::iso2022Jp &&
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
inline bool iconvEncodingSink::completePending(std::string_view& bytes) {
    const std::size_t need = plindar_core::sequenceLength(static_cast<unsigned char>(pending[0]));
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

inline bool iconvEncodingSink::convertRuns(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!inShiftedStretch) {
            const std::size_t ascii = detail::asciiPrefixLength(bytes);
            if (ascii > 0 && !emit(bytes.substr(0, ascii))) {
                return false;
            }
            bytes.remove_prefix(ascii);
            if (bytes.empty()) {
                return true;
            }
        }
        std::size_t length;
        if (encoding == plindar_core::outputEncoding::iso2022Jp) {
            // Through iconv up to and including the next line feed, where it is
            // back in ASCII.
            const std::size_t lineFeed = bytes.find('\n');
            inShiftedStretch = lineFeed == std::string_view::npos;
            length = inShiftedStretch ? bytes.size() : lineFeed + 1;
        } else {
            length = detail::nonAsciiPrefixLength(bytes);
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
inline bool iconvEncodingSink::throughIconv(std::string_view bytes, bool mayEndUnfinished) {
    if (detail::holdsUnfaithfulCharacter(bytes, encoding)) {
        return fail(result::unconvertible);
    }
    // iconv's interface takes a non-const input pointer; it only reads through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outStart = buffer.get() + used;
        char* outPtr = outStart;
        std::size_t outLeft = detail::bufferSize - used;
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

inline bool iconvEncodingSink::emit(std::string_view bytes) {
    if (used + bytes.size() > detail::bufferSize) {
        if (!flushOutput()) {
            return false;
        }
        if (bytes.size() > detail::bufferSize) {
            return out.put(bytes) || fail(result::sinkFailed);
        }
    }
    std::memcpy(buffer.get() + used, bytes.data(), bytes.size());
    used += bytes.size();
    return true;
}

inline bool iconvEncodingSink::flushOutput() {
    if (used == 0) {
        return true;
    }
    const bool ok = out.put(std::string_view(buffer.get(), used));
    used = 0;
    return ok || fail(result::sinkFailed);
}

inline iconvEncodingSink::result iconvEncodingSink::finish() {
    if (status != result::ok || encoding == plindar_core::outputEncoding::utf8) {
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
        std::size_t outLeft = detail::bufferSize - used;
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

} // namespace reference
