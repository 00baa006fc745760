// The add-on's CSV dialect and document written out the slow, literal way: a
// list of pieces with emptied slots, three passes over a field, the style items
// looked up one by one. The unit tests and the fuzz targets hold the real code
// to this second opinion; it is quadratic in places and meant for small inputs
// only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline std::size_t quotes(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        n += c == '"';
    }
    return n;
}

// The plain cut: empty pieces stay, at either end too; no overlaps, from the left.
inline std::vector<std::string> cutPlain(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

// The walk over the pieces: an open piece takes the following ones up to and
// including the next open piece; the slots it empties go, and nothing else does
// (a genuine "dummy" element stays).
inline std::vector<std::string> importText4(std::string_view text, std::string_view separator) {
    if (separator.empty()) {
        return {std::string(text)};
    }
    std::vector<std::optional<std::string>> slots;
    for (std::string& piece : cutPlain(text, separator)) {
        slots.emplace_back(std::move(piece));
    }
    std::size_t i = 0;
    while (i < slots.size()) {
        if (quotes(*slots[i]) % 2 == 0 || i + 1 == slots.size()) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (; j < slots.size(); ++j) {
            const bool open = quotes(*slots[j]) % 2 == 1;
            *slots[i] += separator;
            *slots[i] += *slots[j];
            slots[j].reset();
            if (open) {
                break;
            }
        }
        i = j + 1;
    }
    std::vector<std::string> elements;
    for (auto& slot : slots) {
        if (slot) {
            elements.push_back(std::move(*slot));
        }
    }
    return elements;
}

// The three passes: doubled quotes to a marker, lone quotes out, markers back to
// quotes. The marker is a value no byte can take, so a U+0007 in the field stays.
inline std::string importText5(std::string_view field) {
    if (quotes(field) == 0) {
        return std::string(field);
    }
    constexpr int marker = 256;
    std::vector<int> work;
    for (unsigned char c : field) {
        work.push_back(c);
    }
    std::vector<int> pass;
    for (std::size_t k = 0; k < work.size(); ++k) {
        if (work[k] == '"' && k + 1 < work.size() && work[k + 1] == '"') {
            pass.push_back(marker);
            ++k;
        } else {
            pass.push_back(work[k]);
        }
    }
    std::string out;
    for (int c : pass) {
        if (c == '"') {
            continue;
        }
        out += c == marker ? '"' : static_cast<char>(c);
    }
    return out;
}

// One column's decoration; an item the group does not have adds nothing.
struct style {
    std::string headerAttributes, dataAttributes, opening, closing;
};

inline std::vector<style> readStyles(std::string_view prpty) {
    std::vector<style> styles;
    if (prpty == "none") {
        return styles;
    }
    for (const std::string& group : cutPlain(prpty, ",")) {
        const std::vector<std::string> items = cutPlain(group, ";");
        auto item = [&items](std::size_t k) {
            return k < items.size() ? std::optional<std::string>(items[k]) : std::nullopt;
        };
        style s;
        if (item(0) && !item(0)->empty()) {
            s.headerAttributes = " WIDTH=\"" + *item(0) + "\"";
        }
        s.dataAttributes = s.headerAttributes;
        if (item(1) && !item(1)->empty()) {
            s.dataAttributes += " ALIGN=\"" + *item(1) + "\"";
        }
        const bool font = item(2) && *item(2) != "#000000";
        const bool b = item(3) == "b", i = item(4) == "i", u = item(5) == "u";
        s.opening = (font ? "<FONT COLOR=\"" + *item(2) + "\">" : "") + (b ? "<B>" : "") +
                    (i ? "<I>" : "") + (u ? "<U>" : "");
        s.closing = std::string(u ? "</U>" : "") + (i ? "</I>" : "") + (b ? "</B>" : "") +
                    (font ? "</FONT>" : "");
        styles.push_back(s);
    }
    return styles;
}

inline std::string documentHead(std::string_view encode) {
    return "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" +
           std::string(encode) + "\">\n</HEAD>\n<BODY>\n\n<TABLE BORDER>\n";
}

inline constexpr std::string_view documentTail = "</TABLE>\n\n</BODY>\n</HTML>\n";

// The document whose table holds rows, as they stand, between the head and the tail.
inline std::string documentAround(std::string_view encode, std::string_view rows) {
    return documentHead(encode) + std::string(rows) + std::string(documentTail);
}

// The whole UTF-8 document, built in memory in one go: the head, the header row
// when head is given, a row for every record that is not empty, the tail.
inline std::string document(std::string_view text, std::string_view encode,
                            std::optional<std::string_view> head, std::string_view prpty) {
    const std::vector<style> styles = readStyles(prpty);
    const bool none = prpty == "none";
    auto styleOf = [&styles](std::size_t c) { return c < styles.size() ? styles[c] : style{}; };
    std::string doc = documentHead(encode);
    const std::vector<std::string> records = importText4(text, "\n");
    std::size_t first = 0;
    if (head) {
        doc += "<TR>\n";
        const std::vector<std::string> fields = importText4(records[0], ",");
        for (std::size_t c = 0; c < fields.size(); ++c) {
            doc += "<TH" + styleOf(c).headerAttributes + " NOWRAP>" + fields[c] + "</TH>\n";
        }
        doc += "</TR>\n";
        first = 1;
    }
    for (std::size_t r = first; r < records.size(); ++r) {
        if (records[r].empty()) {
            continue;
        }
        doc += "<TR>\n";
        const std::vector<std::string> fields = importText4(records[r], ",");
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const style s = styleOf(c);
            doc += "<TD" + s.dataAttributes + " NOWRAP>";
            doc += none ? fields[c] : s.opening + importText5(fields[c]) + s.closing;
            doc += "</TD>\n";
        }
        doc += "</TR>\n";
    }
    doc += documentTail;
    return doc;
}

} // namespace reference
