// Reading the style list once and turning each group into the finished texts
// that its column's cells receive.
#include "style_list.h"

#include <optional>

namespace plindar_core {

namespace {

// The pieces of text cut plainly at separator; empty pieces stay.
std::vector<std::string_view> cutPlain(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Appends ` name="value"` to out.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

columnStyle readGroup(std::string_view group) {
    const std::vector<std::string_view> items = cutPlain(group, ';');
    // The first six items count; one the group does not have is absent.
    const auto item = [&items](std::size_t k) {
        return k < items.size() ? std::optional<std::string_view>(items[k]) : std::nullopt;
    };
    const std::optional<std::string_view> width = item(0), alignment = item(1), colour = item(2);
    // A missing item adds nothing; a width or alignment counts unless empty, a
    // colour unless "#000000", and the last three only as exactly b, i and u.
    const bool hasWidth = width && !width->empty();
    const bool hasAlignment = alignment && !alignment->empty();
    const bool hasColour = colour && *colour != "#000000";
    const bool bold = item(3) == "b";
    const bool italic = item(4) == "i";
    const bool underline = item(5) == "u";
    columnStyle style;
    if (hasWidth) {
        appendAttribute(style.headerAttributes, "WIDTH", *width);
    }
    style.dataAttributes = style.headerAttributes;
    if (hasAlignment) {
        appendAttribute(style.dataAttributes, "ALIGN", *alignment);
    }
    if (hasColour) {
        style.openingMarkup = "<FONT";
        appendAttribute(style.openingMarkup, "COLOR", *colour);
        style.openingMarkup += '>';
    }
    if (bold) {
        style.openingMarkup += "<B>";
    }
    if (italic) {
        style.openingMarkup += "<I>";
    }
    if (underline) {
        style.openingMarkup += "<U>";
        style.closingMarkup += "</U>";
    }
    if (italic) {
        style.closingMarkup += "</I>";
    }
    if (bold) {
        style.closingMarkup += "</B>";
    }
    if (hasColour) {
        style.closingMarkup += "</FONT>";
    }
    return style;
}

} // namespace

styleList::styleList(std::string_view prpty) : none(prpty == "none") {
    if (none) {
        return;
    }
    for (std::string_view group : cutPlain(prpty, ',')) {
        groups.push_back(readGroup(group));
    }
}

std::string_view styleList::headerAttributes(std::size_t c) const {
    return c < groups.size() ? std::string_view(groups[c].headerAttributes) : std::string_view();
}

std::string_view styleList::dataAttributes(std::size_t c) const {
    return c < groups.size() ? std::string_view(groups[c].dataAttributes) : std::string_view();
}

std::string_view styleList::openingMarkup(std::size_t c) const {
    return c < groups.size() ? std::string_view(groups[c].openingMarkup) : std::string_view();
}

std::string_view styleList::closingMarkup(std::size_t c) const {
    return c < groups.size() ? std::string_view(groups[c].closingMarkup) : std::string_view();
}

} // namespace plindar_core
