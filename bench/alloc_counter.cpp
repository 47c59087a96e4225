// The allocation counter, preloaded into the real game (LD_PRELOAD) so that
// it is counted from outside: it takes the place of operator new (the
// game's C++ and the C++ libraries') and counts the calls made on the main
// thread, the one that draws the frames, in the 64-bit count of the file
// $NIKU_BENCH_ALLOCATIONS names, which cpu_share reads while the game runs.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

volatile std::uint64_t* news = nullptr;  // null until the file is open
// 0: not known yet, 1: the main thread, 2: another (initial-exec: allocates nothing).
__attribute__((tls_model("initial-exec"))) thread_local int threadKind = 0;

__attribute__((constructor)) void OpenCount() {
    const char* path = std::getenv("NIKU_BENCH_ALLOCATIONS");
    const int file = path != nullptr ? open(path, O_RDWR | O_CREAT, 0644) : -1;
    if (file >= 0 && ftruncate(file, 8) == 0) {
        void* shared = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        news = shared != MAP_FAILED ? static_cast<volatile std::uint64_t*>(shared) : nullptr;
    }
    if (file >= 0) {
        close(file);
    }
}

void* Allocate(std::size_t size, std::size_t alignment) {
    if (threadKind == 0) {
        threadKind = syscall(SYS_gettid) == getpid() ? 1 : 2;
    }
    if (news != nullptr && threadKind == 1) {
        *news = *news + 1;
    }
    size = size == 0 ? 1 : size;
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// The C++ library's array and nothrow forms call these, and its deletes free.
void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
