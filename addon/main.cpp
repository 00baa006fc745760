// plindar: the table export add-on. Everything but the wiring lives in plindar_core.
#include "plindar.h"

int main(int argc, char** argv) {
    return plindar_core::runCommandLine(argc, argv);
}
