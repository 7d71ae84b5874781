#include "app/HeapWarmUp.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define RS_HEAP_WARM_UP 1
#endif

namespace rs::app {

HeapWarmUp::HeapWarmUp(std::size_t bytes) {
#if defined(RS_HEAP_WARM_UP) && defined(MADV_POPULATE_WRITE)
    if (bytes == 0) return;
    // Grow the main heap by `bytes` and give it back at once: the block comes from the heap rather
    // than a mapping of its own for the moment it is taken, and freed memory at the heap's top is
    // kept (up to twice this) instead of trimmed, so the pages faulted in stay for the load.
    mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
    mallopt(M_MMAP_THRESHOLD, int(bytes + (1u << 20)));
    void* block = std::malloc(bytes);
    mallopt(M_MMAP_THRESHOLD, 128 << 10);  // glibc's default: large buffers keep their own mappings
    if (!block) return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(block) + bytes;
    std::free(block);
    if (to <= from) return;
    _begin = reinterpret_cast<const char*>(from);
    _end = reinterpret_cast<const char*>(to & ~(page - 1));
    try {
        // Faults the range in as writes would, without writing: whatever the heap's users have
        // put there meanwhile stays as it is.
        _thread = std::thread([from, len = std::size_t(_end - _begin)] {
            ::madvise(reinterpret_cast<void*>(from), len, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        _begin = _end = nullptr;
    }
#else
    (void)bytes;
#endif
}

HeapWarmUp::~HeapWarmUp() {
    if (_thread.joinable()) _thread.join();
}

}  // namespace rs::app
