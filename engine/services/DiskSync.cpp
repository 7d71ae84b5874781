/*
 * Hands file descriptors to one worker thread per engine, which fsyncs and closes them in queue
 * order. Later starts the worker on first use and counts the descriptor in queued; the worker
 * raises finished after each one, and Wait sleeps until finished reaches the queued count it saw
 * on entry. One mutex guards the queue, the counters and the stop flag.
 */
#include "engine/services/DiskSync.h"

#include "engine/core/Engine.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace rs::DiskSync {
namespace {

void SyncAndClose(int fd) {
    ::fsync(fd);
    ::close(fd);
}

// The engine's flushing thread, started on the first flush queued and joined, queue emptied,
// when the engine goes.
struct Service {
    std::mutex m;
    std::condition_variable wake, done;
    std::deque<int> queue;
    std::uint64_t queued = 0, finished = 0;
    bool stopping = false;
    std::thread worker;

    Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    ~Service() {
        {
            // Set under the mutex, so the worker cannot miss it between testing its condition and
            // going to sleep.
            std::lock_guard lock(m);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        for (int fd : queue) SyncAndClose(fd);  // only if the thread never started
    }

    void Run() {
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;  // stopping, and nothing left
            int fd = queue.front();
            queue.pop_front();
            // The flush runs unlocked, so Later can queue more while the disk is busy.
            lock.unlock();
            SyncAndClose(fd);
            lock.lock();
            ++finished;
            done.notify_all();
        }
    }
};

}  // namespace

void Later(int fd) {
    Engine* engine = Engine::Current();
    if (!engine) return SyncAndClose(fd);
    Service& s = engine->service<Service>();
    std::lock_guard lock(s.m);
    if (!s.worker.joinable()) {
        try {
            s.worker = std::thread([&s] { s.Run(); });
        } catch (const std::system_error&) {
            return SyncAndClose(fd);
        }
    }
    s.queue.push_back(fd);
    ++s.queued;
    s.wake.notify_one();
}

void Wait() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    Service* s = engine->findService<Service>();
    if (!s) return;
    std::unique_lock lock(s->m);
    // With 5 queued and 3 finished the target is 5; a sixth queued meanwhile does not extend the
    // wait.
    const std::uint64_t target = s->queued;
    s->done.wait(lock, [&] { return s->finished >= target || !s->worker.joinable(); });
}

}  // namespace rs::DiskSync
