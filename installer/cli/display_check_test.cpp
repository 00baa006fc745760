// Shows which environments count as having a display for the window.
#include "display_check.h"
#include <gtest/gtest.h>

namespace {

// One environment and the expected verdict. A null pointer leaves the variable out, while "" sets
// it to an empty string; the table has a row for each, and both must count as no display.
struct displayCase {
    const char* display;  // DISPLAY, nullptr for unset
    const char* wayland;  // WAYLAND_DISPLAY
    const char* platform; // QT_QPA_PLATFORM
    bool available;
};

class DisplayCheckTest : public testing::TestWithParam<displayCase> {};

// Runs once per table row and calls the check directly, without starting the program or Qt's
// window system.
TEST_P(DisplayCheckTest, JudgesEnvironment) {
    const displayCase& c = GetParam();
    // Starts empty instead of from the system environment, so the display of the machine running
    // the tests cannot affect the result.
    QProcessEnvironment environment;
    if (c.display) {
        environment.insert("DISPLAY", c.display);
    }
    if (c.wayland) {
        environment.insert("WAYLAND_DISPLAY", c.wayland);
    }
    if (c.platform) {
        environment.insert("QT_QPA_PLATFORM", c.platform);
    }
    // A failure prints the three variables in order, with "-" for an unset one: the row with only
    // xcb shows as "- - xcb".
    EXPECT_EQ(displayAvailable(environment), c.available)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.platform ? c.platform : "-");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DisplayCheckTest, testing::Values(
    displayCase{nullptr, nullptr,     nullptr,              false},
    displayCase{"",      "",          "",                   false},
    displayCase{":0",    nullptr,     nullptr,              true},
    displayCase{nullptr, "wayland-0", nullptr,              true},
    displayCase{nullptr, nullptr,     "offscreen",          true},
    displayCase{nullptr, nullptr,     "minimal",            true},
    displayCase{nullptr, nullptr,     "vnc:size=800x600",   true},
    displayCase{nullptr, nullptr,     "xcb",                false},
    displayCase{":0",    nullptr,     "xcb",                true},
    displayCase{nullptr, nullptr,     "wayland",            false},
    displayCase{nullptr, "wayland-0", "wayland-egl",        true},
    displayCase{":0",    nullptr,     "wayland",            false},
    displayCase{":0",    nullptr,     "wayland;xcb",        true},
    displayCase{nullptr, nullptr,     "wayland;offscreen",  true},
    displayCase{nullptr, nullptr,     "xcb;wayland",        false}));
// clang-format on

} // namespace
