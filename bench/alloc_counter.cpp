// The counting allocator of alloc_counter.h. The counters are thread-local
// plain integers in the executable's own TLS block, so counting allocates
// nothing and needs no lock.
#include "bench/alloc_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's own entry points, declared by hand. The replacements below must forward to these:
// calling std::malloc from malloc would come straight back to itself without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

thread_local std::uint64_t newCount = 0;
thread_local std::uint64_t mallocCount = 0;

// Raises both counts by one per call: newCount here, mallocCount in the malloc below, which
// std::malloc reaches. A size of 0 asks for 1 byte, because malloc(0) may return null and that
// would be taken for a failure.
void* NewBlock(std::size_t size) {
    ++newCount;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// Goes to glibc directly, past the malloc below, so it has to raise mallocCount itself to keep
// new's own allocations included there.
void* NewAlignedBlock(std::size_t size, std::align_val_t alignment) {
    ++newCount;
    ++mallocCount;
    void* block = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

namespace bench {

AllocationCounts ThreadAllocations() {
    return AllocationCounts{newCount, mallocCount};
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    ++mallocCount;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    ++mallocCount;
    return __libc_calloc(count, size);
}

// Counts each call, even one that resizes in place or fails, since the counter goes up before the
// request is forwarded.
void* realloc(void* pointer, std::size_t size) {
    ++mallocCount;
    return __libc_realloc(pointer, size);
}

// Not counted. Blocks from __libc_memalign come back here too, so the aligned and plain deletes
// can share std::free.
void free(void* pointer) {
    __libc_free(pointer);
}

}  // extern "C"

void* operator new(std::size_t size) {
    return NewBlock(size);
}
void* operator new[](std::size_t size) {
    return NewBlock(size);
}
// Reports failure by returning null. It can't go through NewBlock, whose bad_alloc would end the
// program on leaving a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++newCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++newCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}
void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    std::free(pointer);
}
