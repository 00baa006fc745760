// The move to the freedesktop.org trash through GIO, kept apart from Qt
// because GIO's headers use Qt's keywords as names.
#pragma once
#include <string>

// Moves the item at localPath (bytes in the file system's encoding) to its
// trash: the home trash, or the trash of its own volume. False, with GIO's
// message in reason, when it is not moved.
bool gioMoveToTrash(const std::string& localPath, std::string& reason);
