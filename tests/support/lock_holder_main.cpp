// Holds one file open exclusively until its standard input closes, so that tests can meet
// the lock of a real second process. Prints "held" once the lock is taken.
#include "store/file_access.h"
#include "store/store_error.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        ExclusiveFile file(argv[1], ExclusiveFile::Mode::Read);
        std::printf("held\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
