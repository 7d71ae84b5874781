#include "engine/io/AssetPrefetch.h"

#include "engine/io/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace rs {

namespace {

// Calls `found(key, value)` for every member of `text` whose key is one of `keys` and whose value
// is a plain string (the value is then passed over), and `found("", s)` for any other plain
// string starting with '@'.
template <typename F>
void ScanNames(std::string_view text, std::initializer_list<std::string_view> keys, F&& found) {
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
        i = text.find('"', i);
        if (i == std::string_view::npos) break;
        std::string_view s;
        if (!readString(i, s)) continue;
        if (!s.empty() && s[0] == '@') {
            found(std::string_view(), s);
            continue;
        }
        if (std::find(keys.begin(), keys.end(), s) == keys.end()) continue;
        std::size_t j = i;
        skipSpace(j);
        if (j >= n || text[j] != ':') continue;
        ++j;
        skipSpace(j);
        if (j >= n || text[j] != '"') continue;
        i = j;
        std::string_view v;
        if (readString(i, v)) found(s, v);
    }
}

// The rules the animation store applies to a name: inside its folder, '/' between parts.
bool SafeAnimName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (std::size_t p = 0; p != std::string_view::npos;) {
        std::size_t q = name.find('/', p);
        std::string_view part = name.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p);
        if (part.empty() || part == "..") return false;
        p = q == std::string_view::npos ? q : q + 1;
    }
    return true;
}

struct NamedAnim {
    std::string path, kind, name;
};

// What a text names, found in one pass: prefab paths, and animation files under `animDir`.
void NamesIn(std::string_view text, const std::string* animDir, std::vector<std::string>& prefabs,
             std::vector<NamedAnim>& anims) {
    ScanNames(text, {"prefab", "controller", "clip", "timeline"}, [&](std::string_view key, std::string_view s) {
        if (key.empty()) prefabs.emplace_back(s.substr(1));
        else if (key == "prefab") prefabs.emplace_back(s);
        else if (animDir && SafeAnimName(s))
            anims.push_back({(std::filesystem::path(*animDir) / (std::string(s) + "." + std::string(key) + ".json")).string(),
                             std::string(key), std::string(s)});
    });
}

}  // namespace

std::vector<std::string> PrefabNamesIn(std::string_view text) {
    std::vector<std::string> prefabs;
    std::vector<NamedAnim> anims;
    NamesIn(text, nullptr, prefabs, anims);
    return prefabs;
}

std::vector<std::string> AnimFilesIn(std::string_view text, const std::string& animDir) {
    std::vector<std::string> prefabs, out;
    std::vector<NamedAnim> anims;
    NamesIn(text, &animDir, prefabs, anims);
    for (NamedAnim& a : anims) out.push_back(std::move(a.path));
    return out;
}

AssetPrefetch::AssetPrefetch(std::string root, std::set<std::string> known, unsigned threads, std::set<std::string> knownAnims,
                             AnimMaker maker)
    : _root(std::move(root)),
      _known(std::move(known)),
      _animDir((std::filesystem::path(_root) / "anims").string()),
      _knownAnims(std::move(knownAnims)),
      _maker(std::move(maker)) {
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
        _animQueue.clear();
    }
    _wake.notify_all();
    _workers.clear();  // joins
}

void AssetPrefetch::Scan(std::string_view text) {
    if (_workers.empty()) return;
    std::unique_lock lock(_mutex, std::defer_lock);
    QueueNamesIn(lock, text);
}

void AssetPrefetch::QueueNamesIn(std::unique_lock<std::mutex>& lock, std::string_view text) {
    std::vector<std::string> names;
    std::vector<NamedAnim> anims;
    NamesIn(text, &_animDir, names, anims);
    std::vector<AnimFile> files;
    for (NamedAnim& a : anims) files.push_back({std::move(a.path), std::move(a.kind), std::move(a.name)});
    lock.lock();
    Queue(std::move(names));
    QueueAnims(std::move(files));
    lock.unlock();
}

void AssetPrefetch::QueueAnims(std::vector<AnimFile> files) {
    bool any = false;
    for (AnimFile& f : files) {
        if (_knownAnims.count(f.path) || _animJobs.count(f.path)) continue;
        AnimJob& job = _animJobs[f.path];
        job.kind = std::move(f.kind);
        job.name = std::move(f.name);
        _animQueue.push_back(std::move(f.path));
        any = true;
    }
    if (any) _wake.notify_all();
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
        QueueNamesIn(lock, text);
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

void AssetPrefetch::RunAnim(std::unique_lock<std::mutex>& lock, const std::string& path, AnimJob& job) {
    job.state = State::Parsing;
    lock.unlock();
    std::optional<JsonLineDoc> doc;
    std::exception_ptr error;
    std::error_code ec;
    // A name that is no animation file (a "clip" of a sound) is left to whoever asks.
    if (std::filesystem::is_regular_file(path, ec)) {
        try {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                doc.emplace(JsonLineDoc::Load(path));  // fails as a load here would
            } else {
                std::ostringstream ss;
                ss << in.rdbuf();
                std::string text = ss.str();
                QueueNamesIn(lock, text);  // a controller's clips
                doc.emplace(JsonLineDoc::Parse(text, path));
            }
        } catch (...) {
            doc.reset();
            error = std::current_exception();
        }
    }
    // The job's kind and name are set when it is queued and never change.
    std::shared_ptr<const void> made;
    std::exception_ptr madeError;
    if (doc && _maker) {
        try {
            made = _maker(job.kind, job.name, *doc);
        } catch (...) {
            madeError = std::current_exception();
        }
    }
    lock.lock();
    job.doc = std::move(doc);
    job.error = error;
    job.made = std::move(made);
    job.madeError = madeError;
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
        _wake.wait(lock, [this] { return _stop || !_tasks.empty() || !_queue.empty() || !_animQueue.empty(); });
        if (_stop) return;
        if (!_tasks.empty()) {
            RunFront(lock);
            continue;
        }
        if (_queue.empty()) {
            std::string path = std::move(_animQueue.front());
            _animQueue.pop_front();
            AnimJob& job = _animJobs.at(path);
            if (job.state == State::Queued) RunAnim(lock, path, job);
            continue;
        }
        std::string rel = std::move(_queue.front());
        _queue.pop_front();
        Job& job = _jobs.at(rel);  // std::map: the reference stays good while others are added
        if (job.state == State::Queued) Run(lock, rel, job);
    }
}

// While a worker still works on a job, this thread helps with the queued pieces; then the job is
// the caller's, or its error is raised here.
void AssetPrefetch::Hand(std::unique_lock<std::mutex>& lock, State& state, const std::exception_ptr& error) {
    while (state != State::Done) {
        if (!_tasks.empty()) RunFront(lock);
        else _done.wait(lock);
    }
    state = State::Taken;
    if (error) std::rethrow_exception(error);
}

std::optional<JsonDoc> AssetPrefetch::Take(const std::string& rel) {
    std::unique_lock lock(_mutex);
    auto it = _jobs.find(rel);
    if (it == _jobs.end() || it->second.state == State::Taken) return std::nullopt;
    Job& job = it->second;
    // Not started yet: parsing it here beats waiting behind the queue.
    if (job.state == State::Queued) Run(lock, rel, job);
    Hand(lock, job.state, job.error);
    std::optional<JsonDoc> doc = std::move(job.doc);
    return doc;
}

std::optional<PrefetchedAnim> AssetPrefetch::TakeAnim(const std::string& path) {
    std::unique_lock lock(_mutex);
    auto it = _animJobs.find(path);
    if (it == _animJobs.end() || it->second.state == State::Taken) return std::nullopt;
    AnimJob& job = it->second;
    if (job.state == State::Queued) RunAnim(lock, path, job);
    Hand(lock, job.state, job.error);
    if (!job.doc) return std::nullopt;
    return PrefetchedAnim{std::move(*job.doc), std::move(job.made), job.madeError};
}

}  // namespace rs
