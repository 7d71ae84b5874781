#include "engine/io/AssetPrefetch.h"

#include "engine/io/Assets.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace rs {

std::vector<std::string> PrefabNamesIn(std::string_view text) {
    std::vector<std::string> out;
    const std::size_t n = text.size();
    // Reads the string that opens at `i` (a quote); false when it has escapes or no end.
    auto readString = [&](std::size_t& i, std::string_view& s) {
        std::size_t start = ++i;
        bool plain = true;
        for (; i < n && text[i] != '"'; ++i)
            if (text[i] == '\\') {
                plain = false;
                ++i;
            }
        if (i >= n) return false;
        s = text.substr(start, i - start);
        ++i;
        return plain;
    };
    auto skipSpace = [&](std::size_t& i) {
        while (i < n && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
    };
    for (std::size_t i = 0; i < n;) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        std::string_view s;
        if (!readString(i, s)) continue;
        if (!s.empty() && s[0] == '@') {
            out.emplace_back(s.substr(1));
            continue;
        }
        if (s != "prefab") continue;
        std::size_t j = i;
        skipSpace(j);
        if (j >= n || text[j] != ':') continue;
        ++j;
        skipSpace(j);
        if (j >= n || text[j] != '"') continue;
        i = j;
        if (readString(i, s)) out.emplace_back(s);
    }
    return out;
}

AssetPrefetch::AssetPrefetch(std::string root, std::set<std::string> known, unsigned threads)
    : _root(std::move(root)), _known(std::move(known)) {
    try {
        for (unsigned t = 0; t < threads; ++t) _workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: Take then parses on the caller's thread.
    }
}

AssetPrefetch::~AssetPrefetch() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    _workers.clear();  // joins
}

void AssetPrefetch::Scan(std::string_view text) {
    if (_workers.empty()) return;
    std::vector<std::string> names = PrefabNamesIn(text);
    std::lock_guard lock(_mutex);
    Queue(std::move(names));
}

void AssetPrefetch::Queue(std::vector<std::string> names) {
    bool any = false;
    for (std::string& rel : names) {
        if (_known.count(rel) || _jobs.count(rel) || !Assets::IsSafeRelative(rel)) continue;
        _jobs.try_emplace(rel);
        _queue.push_back(std::move(rel));
        any = true;
    }
    if (any) _wake.notify_all();
}

void AssetPrefetch::Run(std::unique_lock<std::mutex>& lock, const std::string& rel, Job& job) {
    job.state = State::Parsing;
    lock.unlock();
    std::optional<JsonDoc> doc;
    std::exception_ptr error;
    std::string text;
    try {
        text = JsonDoc::ReadFile((std::filesystem::path(_root) / rel).string(), rel);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        // Its own prefabs go to the workers before this one is parsed.
        std::vector<std::string> names = PrefabNamesIn(text);
        lock.lock();
        Queue(std::move(names));
        lock.unlock();
        try {
            doc.emplace(Parse(std::move(text), rel));
        } catch (...) {
            error = std::current_exception();
        }
    }
    lock.lock();
    job.doc = std::move(doc);
    job.error = error;
    job.state = State::Done;
    _done.notify_all();
}

void AssetPrefetch::RunFront(std::unique_lock<std::mutex>& lock) {
    auto [task, batch] = _tasks.front();
    _tasks.pop_front();
    lock.unlock();
    (*task)();
    lock.lock();
    if (--batch->left == 0) _done.notify_all();
}

void AssetPrefetch::Run(std::vector<std::function<void()>>& tasks) {
    Batch batch{tasks.size()};
    std::unique_lock lock(_mutex);
    for (auto& t : tasks) _tasks.emplace_back(&t, &batch);
    _wake.notify_all();
    _done.notify_all();  // a thread waiting in Take helps too
    // This thread works through the queue too (pieces never wait on others), then waits for
    // the ones the workers took.
    while (!_tasks.empty() && batch.left > 0) RunFront(lock);
    _done.wait(lock, [&] { return batch.left == 0; });
}

// A large prefab (the level's interface) is parsed in pieces like a scene, by whoever is free.
JsonDoc AssetPrefetch::Parse(std::string text, const std::string& rel) {
    return JsonDoc::ParseInPieces(std::move(text), rel, [this](std::vector<std::function<void()>>& tasks) { Run(tasks); },
                                  threads() + 1);
}

void AssetPrefetch::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_tasks.empty() || !_queue.empty(); });
        if (_stop) return;
        if (!_tasks.empty()) {
            RunFront(lock);
            continue;
        }
        std::string rel = std::move(_queue.front());
        _queue.pop_front();
        Job& job = _jobs.at(rel);  // std::map: the reference stays good while others are added
        if (job.state == State::Queued) Run(lock, rel, job);
    }
}

std::optional<JsonDoc> AssetPrefetch::Take(const std::string& rel) {
    std::unique_lock lock(_mutex);
    auto it = _jobs.find(rel);
    if (it == _jobs.end() || it->second.state == State::Taken) return std::nullopt;
    Job& job = it->second;
    // Not started yet: parsing it here beats waiting behind the queue.
    if (job.state == State::Queued) Run(lock, rel, job);
    // While a worker parses it, this thread helps with its pieces.
    while (job.state != State::Done) {
        if (!_tasks.empty()) RunFront(lock);
        else _done.wait(lock);
    }
    job.state = State::Taken;
    if (job.error) std::rethrow_exception(job.error);
    std::optional<JsonDoc> doc = std::move(job.doc);
    return doc;
}

}  // namespace rs
