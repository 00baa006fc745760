// Pages loaded into a real browser: headless Chromium, given a page file as a
// person's browser would open it, with everything it writes (profile, caches,
// home) kept in the test's folder. The DOM it prints is the browser's reading of
// the page; the cells are taken from it as Chromium serializes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plindar_test {

// Where Chromium is: the CHROMIUM setting when it is given, else "chromium" on
// PATH; empty when there is none.
std::string findChromium();

// Loads the page file into headless Chromium and gives the DOM it serializes;
// std::nullopt when the browser did not run to its end, with what it said in
// scratch/chromium.log. scratch is the folder for everything the browser writes.
std::optional<std::string> dumpDom(const std::string& chromium, const std::string& page,
                                   const std::string& scratch);

// One cell of a table as the browser's DOM holds it.
struct domCell {
    std::string tag;        // "td" or "th"
    std::string attributes; // as serialized, with the space before each: ` width="80" nowrap=""`
    std::string inner;      // the content as serialized, markup included
};

// The cells of the tables in a serialized DOM, in document order.
std::vector<domCell> cellsOf(std::string_view dom);

// The text of serialized content: the serializer's entities (&amp; &lt; &gt;
// &quot; &nbsp;) turned back into their characters.
std::string textOf(std::string_view serialized);

} // namespace plindar_test
