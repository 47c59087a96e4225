// Counts the heap allocations made on the calling thread: operator new (our
// C++ code and the libraries' C++) and malloc, calloc and realloc (everything,
// SDL and X11 included). Linked into a benchmark, it replaces the program's
// allocator entry points and forwards to glibc's.
#ifndef NIKU_BENCH_ALLOC_COUNTER_H
#define NIKU_BENCH_ALLOC_COUNTER_H

#include <cstdint>

namespace bench {

struct AllocationCounts {
    std::uint64_t news = 0;     // operator new and new[] calls
    std::uint64_t mallocs = 0;  // malloc, calloc and realloc calls (new's own included)
};

// The counts of this thread since it started.
AllocationCounts ThreadAllocations();

}  // namespace bench

#endif
