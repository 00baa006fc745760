// The column style list: "none", or one group per column of up to six items
// (width;alignment;colour;bold;italic;underline), groups joined by ",".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plindar_core {

// One column's decoration, read once from the style list and kept as the finished
// texts that go into the cells, so that no cell reads the items again.
struct columnStyle {
    std::string headerAttributes; // between "<TH" and " NOWRAP"
    std::string dataAttributes;   // between "<TD" and " NOWRAP"
    std::string openingMarkup;    // between the data cell's ">" and its text
    std::string closingMarkup;    // between the data cell's text and "</TD>"
};

// The six column style lists, as one style per group. It never fails: any text reads.
class styleList {
public:
    // Reads prpty, the style list as the command line gives it (short for
    // "property"): "none" exactly gives no styles; anything else is cut plainly at
    // "," into groups and each group at ";" into items, of which the first six count.
    explicit styleList(std::string_view prpty);

    // True for the style list "none": cells are plain and data cells are not unquoted.
    bool isNone() const { return none; }

    // The texts for column c; empty for "none" and for a column without a group.
    std::string_view headerAttributes(std::size_t c) const;
    std::string_view dataAttributes(std::size_t c) const;
    std::string_view openingMarkup(std::size_t c) const;
    std::string_view closingMarkup(std::size_t c) const;

private:
    bool none;
    std::vector<columnStyle> groups; // group c styles column c; empty for "none"
};

} // namespace plindar_core
