// Fuzzes the streaming conversion into the Japanese encodings: fed in pieces cut
// anywhere, even inside a character, it gives the same bytes and the same verdict
// as converting the whole text at once, and ISO-2022-JP is back in ASCII before
// every line feed.
#include "encoder.h"
#include "fuzz_check.h"
#include "string_sink.h"
#include "whole_conversion.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using plindar_core::outputEncoding;

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Two input bytes make one character, mostly from the ranges a Japanese table
// covers (ASCII and line feeds, kana and punctuation, kanji, full-width forms),
// sometimes any character of the basic plane; surrogates are skipped. ESC, SO
// and SI come from the ASCII range, so ISO-2022-JP's refusal of them is met too.
std::string textFrom(std::string_view bytes) {
    std::string text;
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
        const unsigned v =
            static_cast<unsigned char>(bytes[k]) << 8 | static_cast<unsigned char>(bytes[k + 1]);
        char32_t c = 0;
        switch (v >> 14) {
        case 0:
            c = v % 8 == 0 ? U'\n' : (v & 0x7F);
            break;
        case 1:
            c = 0x3000 + (v & 0xFF);
            break;
        case 2:
            c = 0x4E00 + (v & 0x3FFF) % 0x5200;
            break;
        default:
            c = v & 0xFF ? 0xFF00 + (v & 0xEF) : (v & 0x3FFF) * 4;
            break;
        }
        if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        appendUtf8(text, c);
    }
    return text;
}

// True when every line feed stands where ISO-2022-JP is in ASCII: the last escape
// sequence before it, if any, is ESC ( B.
bool asciiAtLineEnds(std::string_view bytes) {
    bool ascii = true;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\x1b' && k + 2 < bytes.size()) {
            ascii = bytes.substr(k, 3) == "\x1b(B";
        } else if (bytes[k] == '\n' && !ascii) {
            return false;
        }
    }
    return ascii;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const outputEncoding encodings[] = {outputEncoding::shiftJis, outputEncoding::eucJp,
                                        outputEncoding::iso2022Jp, outputEncoding::utf8};
    const outputEncoding encoding = encodings[static_cast<unsigned char>(input[0]) % 4];
    const unsigned step = 1 + static_cast<unsigned char>(input[1]) % 7;
    const std::string text = textFrom(input.substr(2));

    const std::optional<std::string> whole = reference::convertWhole(text, encoding);
    const bool convertible = whole.has_value();

    plindar_core::stringSink out;
    plindar_core::encodingSink stream(encoding, out);
    FUZZ_REQUIRE(stream.state() == plindar_core::encodingSink::result::ok);
    // Pieces of 1 to 7 bytes, with lengths that vary, cut characters anywhere.
    for (std::size_t k = 0, n = step; k < text.size(); k += n, n = n % 7 + 1) {
        if (!stream.put(std::string_view(text).substr(k, n))) {
            break;
        }
    }
    const auto verdict = stream.finish();
    FUZZ_REQUIRE((verdict == plindar_core::encodingSink::result::ok) == convertible);
    if (!convertible) {
        FUZZ_REQUIRE(verdict == plindar_core::encodingSink::result::unconvertible);
        return 0;
    }
    FUZZ_REQUIRE(out.text == *whole);
    if (encoding == outputEncoding::utf8) {
        FUZZ_REQUIRE(out.text == text);
    }
    if (encoding == outputEncoding::iso2022Jp) {
        FUZZ_REQUIRE(asciiAtLineEnds(out.text));
    }
    return 0;
}
