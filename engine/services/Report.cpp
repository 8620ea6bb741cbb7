/*
 * Sends each report line to standard error, flushed at once.
 */
#include "engine/services/Report.h"

#include <cstdio>

namespace ft {

void reportToStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace ft
