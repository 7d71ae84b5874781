/*
 * Runs time-based interpolations from a single list kept in an engine service. Creators such as To
 * and Path reduce to Add with two closures: begin, which captures the start state, and apply,
 * which takes the eased progress. Handles carry only an id and look the tween up on each call, so
 * a handle to a finished tween does nothing. Update advances the tweens; ended ones are only
 * marked dead and are erased when no Update is on the stack, because callbacks may add or kill
 * tweens at any point.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenPath.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rs {

struct Tween::Data {
    std::uint64_t id = 0;
    float duration = 0;
    float delay = 0;
    // Time within the current play; whole plays are subtracted as they complete.
    float elapsed = 0;
    Ease ease = kDefaultEase;
    // Total number of plays, or -1 to repeat without end.
    int loops = 1;
    // Completed plays. Its parity also gives the direction of a yoyo.
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool started = false;
    bool dead = false;
    // Only compared as a key by Kill, not dereferenced.
    const void* target = nullptr;
    std::function<void()> begin;
    std::function<void(float)> apply;
    // Optional link, asked before each step; once it returns false the tween dies without
    // onComplete.
    std::function<bool()> alive;
    std::function<void()> onComplete, onUpdate;
};

namespace {

struct Service {
    // Held by pointer so that a Data stays at its address when a callback adds tweens and the
    // vector grows.
    std::vector<std::unique_ptr<Tween::Data>> tweens;
    std::uint64_t nextId = 0;
    int depth = 0;  // Update nesting; dead tweens are compacted only at the outermost level
};

Service& S() { return Engine::Get().service<Service>(); }

template <typename T>
T Lerp(const T& a, const T& b, float t) {
    // a*(1-t) + b*t lands exactly on b at t = 1.
    return a * (1 - t) + b * t;
}

}  // namespace

// Searches from the back because setters are usually chained right after Add, where the tween is
// the last entry. Ids start at 1, so 0 serves as the empty handle.
Tween::Data* Tween::Find(std::uint64_t id) {
    if (id == 0) return nullptr;
    auto& v = S().tweens;
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if ((*it)->id == id) return (*it)->dead ? nullptr : it->get();
    return nullptr;
}

// Nothing is called here: begin and apply first run in a later Update, or in a completing Kill.
// That leaves time to chain setters.
TweenHandle Tween::Add(float duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto d = std::make_unique<Data>();
    d->id = ++S().nextId;
    d->duration = std::max(0.f, duration);
    d->begin = std::move(begin);
    d->apply = std::move(apply);
    TweenHandle h(d->id);
    S().tweens.push_back(std::move(d));
    return h;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (auto* d = Tween::Find(_id)) d->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto* d = Tween::Find(_id)) d->delay = std::max(0.f, s);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto* d = Tween::Find(_id)) {
        // Any negative count means endless, and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* d = Tween::Find(_id)) d->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* d = Tween::Find(_id)) d->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto* d = Tween::Find(_id)) d->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* key) {
    if (auto* d = Tween::Find(_id)) d->target = key;
    return *this;
}
TweenHandle& TweenHandle::SetLink(std::function<bool()> alive) {
    if (auto* d = Tween::Find(_id)) d->alive = std::move(alive);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    Tween::Data* d = Tween::Find(_id);
    if (!d) return;
    // Marked dead before any callback, so a callback that kills the same tween finds nothing and
    // completion cannot run twice.
    d->dead = true;
    if (complete && (!d->alive || d->alive())) {
        // A tween killed before its first step has no start state yet, and apply depends on what
        // begin prepares.
        if (!d->started && d->begin) d->begin();
        // A yoyo with an even number of plays ends where it began.
        bool back = d->loopType == LoopType::Yoyo && d->loops > 0 && d->loops % 2 == 0;
        if (d->apply) d->apply(back ? 0.f : 1.f);
        if (auto fn = std::move(d->onComplete)) fn();
    }
    // During an Update the list is being walked by index, so erasing is left to its outermost
    // level.
    if (S().depth == 0) std::erase_if(S().tweens, [](const auto& t) { return t->dead; });
}

bool TweenHandle::active() const { return Tween::Find(_id) != nullptr; }

float TweenHandle::elapsed() const {
    const Tween::Data* d = Tween::Find(_id);
    return d ? d->elapsed : 0.f;
}

void Tween::Update(float dt, float unscaledDt) {
    Service& s = S();
    ++s.depth;
    // Tweens made by a callback during this update start with the next one.
    std::size_t n = s.tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        Data* d = s.tweens[i].get();
        if (d->dead) continue;
        if (d->alive && !d->alive()) {
            d->dead = true;
            continue;
        }
        float step = d->ignoreTimeScale ? unscaledDt : dt;
        // Time beyond the delay is not lost: with 0.1 left and a step of 0.25, delay becomes -0.15
        // and the tween advances by 0.15 in this same update.
        if (d->delay > 0) {
            d->delay -= step;
            if (d->delay > 0) continue;
            step = -d->delay;
            d->delay = 0;
        }
        // Begin waits for the delay to pass, so the start value is the one current at that moment,
        // not at creation.
        if (!d->started) {
            d->started = true;
            if (d->begin) d->begin();
        }
        d->elapsed += step;
        // These defaults serve zero-duration tweens, which jump to their end and complete in one
        // step, even when set to loop endlessly.
        bool last = true;
        float t = 1;
        if (d->duration > 0) {
            // Folds finished plays away but leaves the last one in place. With duration 1 and 3
            // loops, elapsed 2.5 gives 2 wraps and 0.5 into the last play. Elapsed 3.4 would give
            // 3, is capped at 2, and the remaining 1.4 clamps to t = 1, which ends the tween.
            if (d->elapsed >= d->duration && (d->loops < 0 || d->loopsDone + 1 < d->loops)) {
                int wraps = static_cast<int>(d->elapsed / d->duration);
                if (d->loops > 0) wraps = std::min(wraps, d->loops - 1 - d->loopsDone);
                d->loopsDone += wraps;
                d->elapsed -= float(wraps) * d->duration;
            }
            t = std::min(1.f, d->elapsed / d->duration);
            last = t >= 1 && d->loops > 0 && d->loopsDone + 1 >= d->loops;
        } else {
            // Counts all plays but the last as done, so the parity test below puts an even yoyo
            // back at its start.
            d->loopsDone = std::max(0, d->loops - 1);
        }
        // Odd plays of a yoyo run backwards. The flip comes before easing, so the way back
        // retraces the same curve.
        float dir = (d->loopType == LoopType::Yoyo && d->loopsDone % 2 == 1) ? 1 - t : t;
        if (d->apply) d->apply(EaseValue(d->ease, dir));
        if (d->onUpdate) d->onUpdate();
        if (last) {
            d->dead = true;
            // Moved out first: the callback may start tweens, which can reallocate the list.
            if (auto fn = std::move(d->onComplete)) fn();
        }
    }
    if (--s.depth == 0) std::erase_if(s.tweens, [](const auto& t) { return t->dead; });
}

// Ids are collected first, because completing a tween can run callbacks and compact the list. The
// result counts the tweens matched at that point. A null target matches tweens without a target.
int Tween::Kill(const void* target, bool complete) {
    std::vector<std::uint64_t> ids;
    for (auto& t : S().tweens)
        if (!t->dead && t->target == target) ids.push_back(t->id);
    for (auto id : ids) TweenHandle(id).Kill(complete);
    return static_cast<int>(ids.size());
}

// No apply or onComplete runs. Within an Update the tweens are only marked, and the outermost
// level erases them.
void Tween::KillAll() {
    for (auto& t : S().tweens) t->dead = true;
    if (S().depth == 0) S().tweens.clear();
}

int Tween::ActiveCount() {
    return static_cast<int>(std::count_if(S().tweens.begin(), S().tweens.end(), [](const auto& t) { return !t->dead; }));
}

namespace {
template <typename T>
TweenHandle ValueImpl(T from, T to, float duration, std::function<void(T)> set) {
    // Reuses To with a getter that returns the constant start value.
    return Tween::To<T>([from] { return from; }, std::move(set), to, duration);
}
}  // namespace

TweenHandle Tween::Value(float a, float b, float d, std::function<void(float)> set) { return ValueImpl(a, b, d, std::move(set)); }
TweenHandle Tween::Value(glm::vec2 a, glm::vec2 b, float d, std::function<void(glm::vec2)> set) { return ValueImpl(a, b, d, std::move(set)); }
TweenHandle Tween::Value(glm::vec3 a, glm::vec3 b, float d, std::function<void(glm::vec3)> set) { return ValueImpl(a, b, d, std::move(set)); }
TweenHandle Tween::Value(glm::vec4 a, glm::vec4 b, float d, std::function<void(glm::vec4)> set) { return ValueImpl(a, b, d, std::move(set)); }

template <typename T>
TweenHandle Tween::To(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    // Shared by both closures: begin fills it, and apply reads it on each step.
    auto start = std::make_shared<T>();
    return Add(
        duration, [start, get = std::move(get)] { *start = get(); },
        [start, end, set = std::move(set)](float t) {
            // Quaternions need spherical interpolation to stay rotations. Returning end itself at
            // t >= 1 makes the final value exact.
            if constexpr (std::is_same_v<T, glm::quat>) {
                set(t >= 1 ? end : glm::slerp(*start, end, t));
            } else {
                set(Lerp(*start, end, t));
            }
        });
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here; a new type needs its own line.
template TweenHandle Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle Tween::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, float);
template TweenHandle Tween::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, float);
template TweenHandle Tween::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, float);
template TweenHandle Tween::To<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>, glm::quat, float);

TweenHandle Tween::Path(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, std::vector<glm::vec3> points,
                        float duration, const PathOptions& opt, std::function<void(glm::quat)> setRotation) {
    // The inner pointer is empty until begin builds the path, which has to wait because the
    // current position may become its first point. Both closures share the holder.
    auto path = std::make_shared<std::unique_ptr<TweenPath>>();
    return Add(
        duration,
        [path, get = std::move(get), points = std::move(points), opt] {
            std::vector<glm::vec3> pts;
            if (opt.startFromCurrent && get) pts.push_back(get());
            pts.insert(pts.end(), points.begin(), points.end());
            *path = std::make_unique<TweenPath>(std::move(pts), opt.closed, opt.resolution);
        },
        [path, set = std::move(set), setRotation = std::move(setRotation), opt](float t) {
            const TweenPath& p = **path;
            if (p.points().empty()) return;
            // An open path ends exactly on its last point instead of on a sampled approximation.
            glm::vec3 pos = t >= 1 && !p.closed() ? p.points().back() : p.PointAt(t);
            if (set) set(pos);
            if (opt.lookAhead > 0 && setRotation) {
                float ahead = t + opt.lookAhead;
                // Near the end of an open path there is nothing ahead to look at, so the direction
                // is taken from behind. With lookAhead 0.1 and t = 0.95, ahead would be 1.05, so
                // it runs from the point at 0.9 to the current position.
                glm::vec3 dir = (p.closed() || ahead <= 1) ? p.PointAt(ahead) - pos
                                                           : pos - p.PointAt(1 - opt.lookAhead);
                // Skips the rotation when the two points practically coincide, since normalizing a
                // zero vector gives NaN. The limit is on the squared length, so it equals a
                // distance of 1e-6.
                if (glm::dot(dir, dir) > 1e-12f) {
                    glm::vec3 f = glm::normalize(dir);
                    // A look rotation is undefined when up is parallel to the forward direction,
                    // so a nearly parallel up is replaced by the z axis.
                    glm::vec3 up = std::abs(glm::dot(f, glm::normalize(opt.up))) > 0.999f ? glm::vec3(0, 0, 1) : opt.up;
                    // quatLookAtLH: +z forward, matching the world's left-handed axes.
                    setRotation(glm::quatLookAtLH(f, up));
                }
            }
        });
}

}  // namespace rs
