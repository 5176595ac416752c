/*
 * Prints the broken property to stderr, then aborts the process.
 */
#include "tests/fuzz/support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace fuzz
