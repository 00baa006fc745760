// Writing a whole text to a file descriptor, through short writes and signals.
#pragma once

#include <string_view>

namespace plindar_core {

// Writes all of bytes to fd, retrying after short writes and interruptions; false
// when a write fails (a reader gone from a pipe, a full disk or device).
bool writeAll(int fd, std::string_view bytes);

} // namespace plindar_core
