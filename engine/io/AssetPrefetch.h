#pragma once
// Reads and parses, on worker threads, the prefab files a scene names, while the main thread
// parses the scene itself and builds its objects: a level's first load spends more time parsing
// its thirty-odd prefabs than anything else.
//
// Only the parsing moves. Every prefab is still built on the main thread, when and in the order
// the loader asks for it, from the same parsed JSON JsonDoc::Load would have given (a file that fails to
// read or parse fails where the loader asks, with the same message), so a load builds the same
// objects whether a worker got there first or not. Names found in a text are hints: one that is
// no prefab is parsed for nothing and dropped, one that is missed is loaded the ordinary way.
//
// Animation files (controllers, their clips, timelines) named in those texts are parsed too, after
// the prefabs, since the animators want them only once every object is built.
//
// Workers touch nothing but files and their own documents: no engine, no log.
#include "engine/io/Assets.h"
#include "engine/io/JsonDoc.h"
#include "engine/io/JsonLineDoc.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rs {

// The prefab paths a JSON text names: the string after a "prefab" key and any string that starts
// with '@' (a prefab reference in a field), without the '@'. Strings with escapes are skipped.
std::vector<std::string> PrefabNamesIn(std::string_view text);

// The animation files a JSON text names, as paths under `animDir`: the string after a
// "controller", "clip" or "timeline" key gives `animDir/<name>.<key>.json`. Names that would leave
// the folder, and strings with escapes, are skipped. Whether such a file exists is not checked.
std::vector<std::string> AnimFilesIn(std::string_view text, const std::string& animDir);


class AssetPrefetch {
public:
    // `root` is the asset folder; `known` are prefabs already built, never queued. With no worker
    // (threads == 0, or none could be started) nothing is queued and Take always says "load it".
    // Animation files are looked for in `root`/anims; `knownAnims` (their paths) are never queued.
    AssetPrefetch(std::string root, std::set<std::string> known, unsigned threads, std::set<std::string> knownAnims = {},
                  AnimMaker maker = {});
    ~AssetPrefetch();  // waits for the workers; documents nobody took are dropped
    AssetPrefetch(const AssetPrefetch&) = delete;
    AssetPrefetch& operator=(const AssetPrefetch&) = delete;

    // Queues the prefabs `text` names, each once per prefetch. A parsed prefab's own names are
    // queued in turn.
    void Scan(std::string_view text);
    // A queued prefab's parsed JSON, waited for if a worker is on it and parsed here if none has
    // started it yet; rethrows what loading it threw. Nullopt for a prefab never queued.
    std::optional<JsonDoc> Take(const std::string& rel);
    // The same for an animation file, by the path AnimFilesIn gives: what JsonLineDoc::Load would
    // give, or nullopt when it was never queued or there is no such file.
    std::optional<PrefetchedAnim> TakeAnim(const std::string& path);

    // Runs the tasks on the workers and on this thread, ahead of any queued prefab; returns when
    // all have run. Tasks must not throw.
    void Run(std::vector<std::function<void()>>& tasks);

    unsigned threads() const { return unsigned(_workers.size()); }

    // Holds a parsed file nobody needs any more, to be freed with the prefetch.
    void Keep(JsonDoc doc) { _spent.push_back(std::move(doc)); }

private:
    enum class State { Queued, Parsing, Done, Taken };
    struct Job {
        State state = State::Queued;
        std::optional<JsonDoc> doc;
        std::exception_ptr error;
    };
    struct AnimFile {
        std::string path, kind, name;
    };
    struct AnimJob {
        State state = State::Queued;
        std::string kind, name;
        std::optional<JsonLineDoc> doc;
        std::exception_ptr error;
        std::shared_ptr<const void> made;
        std::exception_ptr madeError;
    };
    void Queue(std::vector<std::string> names);  // under the lock
    void QueueAnims(std::vector<AnimFile> files);  // under the lock
    // Queues what a text just read names; the lock is taken meanwhile.
    void QueueNamesIn(std::unique_lock<std::mutex>& lock, std::string_view text);
    void RunAnim(std::unique_lock<std::mutex>& lock, const std::string& path, AnimJob& job);
    void Work();
    // Reads and parses one prefab; the lock is released meanwhile.
    void Run(std::unique_lock<std::mutex>& lock, const std::string& rel, Job& job);

    const std::string _root;
    const std::set<std::string> _known;
    const std::string _animDir;
    const std::set<std::string> _knownAnims;
    const AnimMaker _maker;
    std::mutex _mutex;
    std::condition_variable _wake;  // a job queued, or stopping
    std::condition_variable _done;  // a job finished
    std::map<std::string, Job> _jobs;
    std::deque<std::string> _queue;
    std::map<std::string, AnimJob> _animJobs;
    std::deque<std::string> _animQueue;  // taken only when no prefab waits
    struct Batch {
        std::size_t left;  // tasks of one Run not finished yet
    };
    std::deque<std::pair<std::function<void()>*, Batch*>> _tasks;
    // Runs the front task, with the lock released meanwhile.
    void RunFront(std::unique_lock<std::mutex>& lock);
    void Hand(std::unique_lock<std::mutex>& lock, State& state, const std::exception_ptr& error);
    JsonDoc Parse(std::string text, const std::string& rel);
    bool _stop = false;
    std::vector<JsonDoc> _spent;  // only the owner's thread touches it
    std::vector<std::jthread> _workers;
};

}  // namespace rs
