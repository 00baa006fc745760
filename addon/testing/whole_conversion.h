// The conversion the plain way: the whole text through one call of the C
// library's converter, with no ASCII runs passed around it and no state
// carried from piece to piece. The streaming encoder is held to it; the
// characters the encoder refuses though the converter takes them are looked
// for here one code point at a time.
#pragma once

#include "encoder.h"
// What the encoder streams is collected in a stringSink to be held to convertWhole.
#include "string_sink.h"

#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The code points of UTF-8 text, each read from its lead byte and the bytes
// after it; what is not UTF-8 reads as something, which the converter refuses.
inline std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        points.push_back(c);
        i += length;
    }
    return points;
}

// The UTF-8 bytes of the code point.
inline std::string utf8Of(char32_t c) {
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    if (c < 0x800) {
        return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    }
    if (c < 0x10000) {
        return {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    }
    return {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
            static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

// True when the encoder refuses the character in the encoding although the C
// library's converter would take it: the tag characters U+E0000..U+E007F in the
// Japanese encodings, the C1 controls U+0080..U+009F in EUC-JP, and ESC, SO and
// SI in ISO-2022-JP.
inline bool refusedAlthoughConvertible(char32_t c, plindar_core::outputEncoding encoding) {
    using plindar_core::outputEncoding;
    if (encoding == outputEncoding::utf8) {
        return false;
    }
    const bool tag = c >= 0xE0000 && c <= 0xE007F;
    const bool c1 = c >= 0x80 && c <= 0x9F;
    const bool shift = c == 0x1B || c == 0x0E || c == 0x0F;
    return tag || (c1 && encoding == outputEncoding::eucJp) ||
           (shift && encoding == outputEncoding::iso2022Jp);
}

// The whole text in the encoding; std::nullopt when a character has no form in
// it, the text is not UTF-8, or the converter is missing.
inline std::optional<std::string> convertWhole(std::string_view utf8,
                                               plindar_core::outputEncoding encoding) {
    for (const char32_t c : codePoints(utf8)) {
        if (refusedAlthoughConvertible(c, encoding)) {
            return std::nullopt;
        }
    }
    const iconv_t handle = iconv_open(plindar_core::converterName(encoding), "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // Room for the worst case: every character through an escape and back.
    std::string output(utf8.size() * 8 + 16, '\0');
    // iconv's interface takes a non-const input pointer; it only reads through it.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = output.data();
    std::size_t outLeft = output.size();
    const bool ok =
        iconv(handle, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
        iconv(handle, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(handle);
    if (!ok) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(outPtr - output.data()));
    return output;
}

} // namespace reference
