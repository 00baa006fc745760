// The output encodings and the strict, streaming conversion into them.
#pragma once

#include "byte_sink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plindar_core {

enum class outputEncoding { utf8, shiftJis, eucJp, iso2022Jp };

// "Shift-JIS", "EUC" and "JIS" compared exactly; any other name, "UTF-8" among them, is UTF-8.
outputEncoding selectEncoding(std::string_view encode);

// The name the META line declares for encode: encode itself when a browser reads
// it as the encoding that selectEncoding gives for it (it is one of that
// encoding's labels in the WHATWG Encoding Standard, compared ASCII
// case-insensitively: "Shift-JIS", "utf-8", "utf8"); otherwise the name of the
// encoding written: "EUC-JP" for "EUC", "ISO-2022-JP" for "JIS", "UTF-8" for any
// other name that is no UTF-8 label (the empty name, "Shift_JIS", "latin1").
std::string_view declaredName(std::string_view encode);

// The C library's name of the table that serves the encoding: "CP932", "EUC-JP",
// "ISO-2022-JP" or "UTF-8".
const char* converterName(outputEncoding encoding);

class characterTable;

// Converts a UTF-8 byte stream into the output encoding and passes the result on,
// keeping one shift state across all the pieces. Strict: nothing is substituted
// or dropped. Each character's bytes come from a characterTable, which asks the
// C library's iconv the first time the character is met; runs of ASCII in the
// initial shift state are copied as they are.
class encodingSink : public byteSink {
public:
    enum class result { ok, unconvertible, sinkFailed, converterMissing };

    encodingSink(outputEncoding encoding, byteSink& out);
    ~encodingSink() override;
    encodingSink(const encodingSink&) = delete;
    encodingSink& operator=(const encodingSink&) = delete;

    // Converts the bytes (a character may be split across calls); false once the
    // state is no longer ok (see state()).
    bool put(std::string_view bytes) override;

    // Ends the stream: returns to the initial shift state, checks that no
    // character was left unfinished, and hands on what is buffered. The final state.
    result finish();

    // ok until the first failure: unconvertible for a character with no form in the
    // encoding (or one that is not UTF-8, or unfinished at the end), sinkFailed
    // when out refused bytes.
    result state() const { return status; }

    // How many rows of 256 code points the table holds, for the tests of its memory.
    std::size_t tableRows() const;

private:
    bool convert(std::string_view bytes);
    template <std::uint8_t shiftStates> bool convertIn(std::string_view bytes);
    std::optional<std::size_t> oneCharacter(const unsigned char* in, const unsigned char* end);
    bool completePending(std::string_view& bytes);
    bool emit(std::string_view bytes);
    bool flushOutput();
    bool fail(result why);

    outputEncoding encoding;
    byteSink& out;
    std::unique_ptr<characterTable> table; // none for UTF-8
    result status = result::ok;
    std::array<char, 4> pending{}; // the start of a character split across two puts
    std::size_t pendingSize = 0;
    std::unique_ptr<char[]> buffer; // converted bytes waiting for out
    std::size_t used = 0;
    std::uint8_t shift = 0; // the shift state after the last character
    bool stopsAtShifts;     // ISO-2022-JP: ESC, SO and SI leave the ASCII runs
};

} // namespace plindar_core
