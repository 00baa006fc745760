// The standard descriptors as the program finds them when it starts.
#pragma once

// Opens /dev/null, read-only, on each of the descriptors 0, 1 and 2 that is
// closed, so that no file the program opens later (an add-on's copy, say)
// can take its number and receive the program's output or messages: writes
// to it then fail, as writes to a closed descriptor would. Open descriptors
// stay as they are; one that cannot be reserved stays closed.
void reserveStandardDescriptors();
