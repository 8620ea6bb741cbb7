#pragma once
// Heap allocations made by the benchmark program so far: the program replaces the global
// operator new with one that counts, so a benchmark can show how many a frame makes.
#include <cstdint>

namespace bench {

uint64_t allocationCount();

// CPU seconds this thread has run: a figure the machine's other loads disturb less than the
// wall clock.
double threadCpuSeconds();

}  // namespace bench
