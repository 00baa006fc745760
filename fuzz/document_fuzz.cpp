// Fuzzes the whole document builder: the document is the one the reference
// builds in memory, it opens with the head and closes with the tail, the text
// put in parts of random sizes gives the same document, and a sink that refuses
// bytes makes the build fail with what it took a prefix of the document.
#include "fuzz_check.h"
#include "html_writer.h"
#include "reference_dialect.h"
#include "refusing_sink.h"
#include "string_sink.h"
#include "style_list.h"
#include "whole_document.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

struct arguments {
    std::string_view text, encode;
    std::optional<std::string_view> head;
    std::string prpty;
    std::size_t limitPercent;
};

// Input: a flags byte (header flag present; style list "none" or read from the
// input), a byte of encoding-name length, a byte of style-list length, a byte
// for the refusing sink's limit in percent of the document, then the encoding
// name, the style list and the text.
std::optional<arguments> parse(std::string_view input) {
    if (input.size() < 4) {
        return std::nullopt;
    }
    const auto byte = [&input](std::size_t k) { return static_cast<unsigned char>(input[k]); };
    arguments args;
    if (byte(0) & 1) {
        args.head = std::string_view(byte(0) & 2 ? "" : "head");
    }
    const std::size_t encodeLength = std::min<std::size_t>(byte(1) % 16, input.size() - 4);
    const std::size_t prptyLength =
        std::min<std::size_t>(byte(2) % 64, input.size() - 4 - encodeLength);
    args.limitPercent = byte(3) % 101;
    args.encode = input.substr(4, encodeLength);
    args.prpty = byte(0) & 4 ? std::string(input.substr(4 + encodeLength, prptyLength)) : "none";
    args.text = input.substr(4 + encodeLength + (byte(0) & 4 ? prptyLength : 0));
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto args = parse({reinterpret_cast<const char*>(data), size});
    if (!args) {
        return 0;
    }
    const plindar_core::styleList styles(args->prpty);
    plindar_core::stringSink sink;
    FUZZ_REQUIRE(plindar_core::buildDocument(args->text, args->encode, args->head, styles, sink));
    const std::string& doc = sink.text;

    const std::string head = reference::documentHead(args->encode);
    const std::string_view tail = reference::documentTail;
    FUZZ_REQUIRE(doc.size() >= head.size() + tail.size());
    FUZZ_REQUIRE(doc.compare(0, head.size(), head) == 0);
    FUZZ_REQUIRE(doc.compare(doc.size() - tail.size(), tail.size(), tail) == 0);
    FUZZ_REQUIRE(doc == reference::document(args->text, args->encode, args->head, args->prpty));

    // Parts of 0 to 70 bytes, so that cuts fall inside and around the 64-byte blocks,
    // the same for the same input.
    std::minstd_rand partSize(static_cast<unsigned>(std::hash<std::string_view>{}(args->text)));
    plindar_core::stringSink parted;
    plindar_core::documentBuilder document(args->encode, args->head, styles, parted);
    for (std::string_view rest = args->text; !rest.empty();) {
        const std::size_t size = std::min<std::size_t>(partSize() % 71, rest.size());
        FUZZ_REQUIRE(document.put(rest.substr(0, size)));
        rest.remove_prefix(size);
    }
    FUZZ_REQUIRE(document.finish());
    FUZZ_REQUIRE(parted.text == doc);

    plindar_test::refusingSink limited({.bytes = doc.size() * args->limitPercent / 100});
    const bool whole =
        plindar_core::buildDocument(args->text, args->encode, args->head, styles, limited);
    FUZZ_REQUIRE(whole == (limited.at.bytes >= doc.size()));
    FUZZ_REQUIRE(doc.compare(0, limited.taken.size(), limited.taken) == 0);
    return 0;
}
