// The standard descriptors reserved at the start.
#include "standard_streams.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void reserveStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open gives the lowest free number: this one, as those below are open.
        const int reserved = open("/dev/null", O_RDONLY);
        if (reserved >= 0 && reserved != descriptor) {
            dup2(reserved, descriptor);
            close(reserved);
        }
    }
}
