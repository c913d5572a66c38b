// Writes the test ROM to the file named on the command line, for making the
// emulators' fixtures by hand.
#include <cstdio>

#include "support/temp_folder.h"
#include "support/test_rom.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROM-FILE\n", argv[0]);
        return 2;
    }
    quorvane::testing::WriteFile(argv[1], quorvane::testing::TestRom());
    return 0;
}
