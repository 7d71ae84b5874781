#pragma once
// Faults in the pages of fresh heap a first load is about to use, on a thread of its own while
// the program starts. A first load allocates a few megabytes of new heap, and each page's first
// touch was a fault taken on the loading thread: a fifth of the load's time. The loading thread
// now finds those pages already there. Contents are never touched, so the heap's users may run
// alongside. Where the heap or the kernel cannot do this (another allocator, an older kernel, no
// thread to be had) it does nothing.
#include <cstddef>
#include <thread>

namespace rs::app {

class HeapWarmUp {
public:
    // Makes `bytes` of heap ready to be handed out and starts faulting them in.
    explicit HeapWarmUp(std::size_t bytes);
    ~HeapWarmUp();  // waits for the thread (a millisecond of work, long done by then)
    HeapWarmUp(const HeapWarmUp&) = delete;
    HeapWarmUp& operator=(const HeapWarmUp&) = delete;

    // The range being faulted in (empty when nothing is), for tests.
    const char* begin() const { return _begin; }
    const char* end() const { return _end; }

private:
    const char* _begin = nullptr;
    const char* _end = nullptr;
    std::thread _thread;
};

}  // namespace rs::app
