// The allocation counter, preloaded into the real game (LD_PRELOAD) so that
// it is counted from outside: it takes the place of operator new (the
// game's C++ and the C++ libraries') and of malloc, calloc and realloc
// (every library, SDL and X11 included), forwards them to glibc, and counts
// the calls made on the program's main thread, the one that draws the
// frames, in a file that $NIKU_BENCH_ALLOCATIONS names: two 64-bit counts,
// news then mallocs, that cpu_share reads while the game runs.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

volatile std::uint64_t* counts = nullptr;  // news, mallocs; null until the file is open
// 0: not known yet, 1: the main thread, 2: another. Initial-exec: reading it
// allocates nothing.
__attribute__((tls_model("initial-exec"))) thread_local int threadKind = 0;

bool OnMainThread() {
    if (threadKind == 0) {
        threadKind = syscall(SYS_gettid) == getpid() ? 1 : 2;
    }
    return threadKind == 1;
}

void Count(int which) {
    if (counts != nullptr && OnMainThread()) {
        counts[which] = counts[which] + 1;
    }
}

__attribute__((constructor)) void OpenCounts() {
    const char* path = std::getenv("NIKU_BENCH_ALLOCATIONS");
    const int file = path != nullptr ? open(path, O_RDWR | O_CREAT, 0644) : -1;
    if (file < 0 || ftruncate(file, 16) != 0) {
        return;
    }
    void* shared = mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    counts = shared != MAP_FAILED ? static_cast<volatile std::uint64_t*>(shared) : nullptr;
}

void* NewBlock(std::size_t size, std::size_t alignment = 0) {
    Count(0);
    Count(1);
    void* block = alignment != 0 ? __libc_memalign(alignment, size == 0 ? 1 : size) : __libc_malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count(1);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(1);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    Count(1);
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}  // extern "C"

void* operator new(std::size_t size) { return NewBlock(size); }
void* operator new[](std::size_t size) { return NewBlock(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { Count(0); return __libc_malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { Count(0); return __libc_malloc(size == 0 ? 1 : size); }
void* operator new(std::size_t size, std::align_val_t a) { return NewBlock(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return NewBlock(size, static_cast<std::size_t>(a)); }
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { __libc_free(pointer); }
