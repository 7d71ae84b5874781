/*
 * Parses timeline documents into assets and runs the clock that plays them. Parse validates times,
 * targets and audio clips up front, so playback can rely on cues sorted by time and lying within
 * the duration. TimelinePlayback holds only a position and two flags over a shared, constant
 * asset; Advance moves the position and reports the cues passed, while ActiveAt answers for
 * activation tracks at the current position. Applying poses and playing sounds is left to the
 * caller.
 */
#include "engine/anim/Timeline.h"

#include "engine/audio/AudioClips.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rs {
namespace {

using json = nlohmann::json;

// There is no return after the last line: this relies on Fail throwing.
TrackType ParseType(const JsonLineDoc& d, const json& tj) {
    std::string s = d.String(tj, "type");
    if (s == "activation") return TrackType::Activation;
    if (s == "transform") return TrackType::Transform;
    if (s == "camera") return TrackType::Camera;
    if (s == "audio") return TrackType::Audio;
    if (s == "signal") return TrackType::Signal;
    d.Fail(d.Require(tj, "type"), fmt::format("unknown track type \"{}\": activation, transform, camera, audio or signal", s));
}

// Goes over the same keys once per property, and a key may omit any of them. Keys at 0 and 1 that
// both hold a position, with a rotation only at 0, give a position curve of two keys and a
// rotation curve of one.
void ParseKeys(const JsonLineDoc& d, const json& tj, TimelineTrack& tr, float duration) {
    Interp interp = ReadInterp(d, tj);
    const char* props[] = {"position", "rotation", "scale", "fov"};
    for (const char* p : props) {
        AnimCurve c;
        c.path = tr.target;
        // The field of view goes through the reflected "Type.field" route of PoseBinding, while
        // the other three are property names it handles directly.
        c.property = std::string(p) == "fov" ? "Camera.fieldOfView" : p;
        c.interp = interp;
        c.line = tr.line;
        for (const json& k : d.Array(tj, "keys")) {
            const json* v = d.Find(k, p);
            if (!v) continue;
            if (std::string(p) == "fov" && tr.type != TrackType::Camera) d.Fail(*v, "\"fov\" is keyed on camera tracks only");
            float t = d.Float(k, "t");
            if (t < 0 || t > duration) d.Fail(k, fmt::format("key time {} is outside the timeline (0..{})", t, duration));
            // Equal times pass, so two keys may share a moment; only going backwards is refused.
            if (!c.times.empty() && t < c.times.back()) d.Fail(k, "keys should be in time order");
            ValueKind kind;
            glm::vec4 val = ReadKeyValue(d, *v, c.property, kind);
            if (std::string(p) == "fov" && kind != ValueKind::Float) d.Fail(*v, "\"fov\" is keyed as degrees");
            c.kind = kind;
            c.times.push_back(t);
            c.values.push_back(val);
        }
        // A property that no key mentions gets no curve, so playback leaves it alone.
        if (!c.times.empty()) tr.curves.push_back(std::move(c));
    }
    if (tr.curves.empty()) d.Fail(tj, "a transform track needs keys with position, rotation or scale");
}

}  // namespace

// Each problem is passed to Fail together with the JSON node it concerns. The duration is read
// before the tracks because the time checks below compare against it.
TimelineAsset TimelineAsset::Parse(const JsonLineDoc& d, std::string name) {
    const json& r = d.RootObject("a timeline");
    TimelineAsset a;
    a.name = std::move(name);
    a.file = d.file();
    a.duration = d.Seconds(r, "duration");
    std::string wrap = d.String(r, "wrap", "hold");
    if (wrap == "hold") a.wrap = TimelineWrap::Hold;
    else if (wrap == "loop") a.wrap = TimelineWrap::Loop;
    else if (wrap == "none") a.wrap = TimelineWrap::None;
    else d.Fail(d.Require(r, "wrap"), "\"wrap\" should be \"hold\", \"loop\" or \"none\"");

    auto inside = [&](const json& at, float t) {
        if (t < 0 || t > a.duration) d.Fail(at, fmt::format("time {} is outside the timeline (0..{})", t, a.duration));
    };
    for (const json& tj : d.Array(r, "tracks")) {
        TimelineTrack tr;
        tr.line = d.Line(tj);
        tr.type = ParseType(d, tj);
        tr.target = d.String(tj, "target", "");
        switch (tr.type) {
            case TrackType::Activation:
                if (tr.target.empty()) d.Fail(tj, "an activation track needs a \"target\"");
                for (const json& cj : d.Array(tj, "ranges")) {
                    // The type tests come first, so get<float> is reached only for numbers. Start
                    // and end may be equal, which makes the object active at that single instant.
                    if (!cj.is_array() || cj.size() != 2 || !cj[0].is_number() || !cj[1].is_number() ||
                        cj[0].get<float>() > cj[1].get<float>())
                        d.Fail(cj, "a range is [start, end] with start <= end");
                    inside(cj, cj[0].get<float>());
                    inside(cj, cj[1].get<float>());
                    tr.active.emplace_back(cj[0].get<float>(), cj[1].get<float>());
                }
                break;
            case TrackType::Transform:
            case TrackType::Camera:
                if (tr.target.empty()) d.Fail(tj, "a transform or camera track needs a \"target\"");
                ParseKeys(d, tj, tr, a.duration);
                break;
            case TrackType::Audio:
            case TrackType::Signal:
                for (const json& cj : d.Array(tj, tr.type == TrackType::Audio ? "clips" : "signals")) {
                    TimelineCue cue;
                    cue.time = d.Float(cj, "t");
                    inside(cj, cue.time);
                    cue.name = d.String(cj, tr.type == TrackType::Audio ? "clip" : "name");
                    cue.volume = d.Float(cj, "volume", 1.f);
                    if (tr.type == TrackType::Audio) {
                        // Loading the clip now makes a missing file a parse error tied to this
                        // cue, instead of a surprise in the middle of playback.
                        try {
                            AudioClips::Load(cue.name);
                        } catch (const AssetFileError& e) {
                            d.Fail(cj, fmt::format("audio clip \"{}\": {}", cue.name, e.what()));
                        }
                    }
                    tr.cues.push_back(cue);
                }
                // Cues may be written in any order in the file; those with equal times keep their
                // file order.
                std::stable_sort(tr.cues.begin(), tr.cues.end(), [](auto& x, auto& y) { return x.time < y.time; });
                break;
        }
        a.tracks.push_back(std::move(tr));
    }
    return a;
}

TimelinePlayback::TimelinePlayback(TimelineAssetPtr asset) : _a(std::move(asset)) {}

// Resumes from the current position unless the timeline has run out. The second test covers a jump
// to the very end, which leaves _finished false: with duration 4 and time 4, a non-looping
// timeline starts again from 0.
void TimelinePlayback::Play() {
    if (_finished || (_a->wrap != TimelineWrap::Loop && _time >= _a->duration)) _time = 0;
    _finished = false;
    _playing = true;
}

void TimelinePlayback::Pause() { _playing = false; }

void TimelinePlayback::Stop() {
    _playing = false;
    _finished = false;
    _time = 0;
}

// Clearing _finished lets a held timeline, whose _playing is still true, move on from the new
// position and report its end again. A paused one stays paused.
void TimelinePlayback::SetTime(double t) {
    _time = std::clamp(t, 0.0, double(_a->duration));
    _finished = false;
}

// Works in three stages: gather the cues in the step's window, move the clock, then call the
// handlers. The window includes from and excludes to, so consecutive steps neither repeat nor miss
// a cue on their border.
bool TimelinePlayback::Advance(double dt, const CueFn& onCue) {
    if (!_playing || dt <= 0 || _finished) return false;  // a held timeline stays on its last frame
    const double D = _a->duration;
    const double from = _time, to = _time + dt;
    struct Hit {
        double t;
        const TimelineTrack* track;
        const TimelineCue* cue;
    };
    std::vector<Hit> hits;
    bool loop = _a->wrap == TimelineWrap::Loop;
    for (const TimelineTrack& tr : _a->tracks)
        for (const TimelineCue& c : tr.cues) {
            if (loop) {
                // Each pass fires the cue once; a cue at the very end belongs to the pass ending there.
                for (long long k = (long long)std::floor(from / D) - 1, last = std::min((long long)std::floor(to / D), k + 1001); k <= last; ++k) {
                    double t = double(k) * D + c.time;
                    if (t >= from && t < to) hits.push_back({t, &tr, &c});
                }
            } else if (c.time >= from && (c.time < to || to >= D)) {
                hits.push_back({c.time, &tr, &c});
            }
        }
    // Hits were gathered track by track, so they are merged by time here. Ties keep track order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });

    bool ended = false;
    if (loop) {
        // Keeps the overshoot: with D = 2, reaching 5 leaves the clock at 1.
        _time = std::fmod(to, D);
    } else if (to >= D) {
        _time = D;
        ended = !_finished;
        _finished = true;
        // With Hold, _playing stays true and _finished alone stops further steps.
        if (_a->wrap == TimelineWrap::None) _playing = false;
    } else {
        _time = to;
    }
    // Cues run after the clock moved, so a handler may pause, stop or jump the timeline; the
    // remaining cues of this step still fire (they were passed).
    for (const Hit& h : hits)
        if (onCue) onCue(*h.track, *h.cue);
    return ended;
}

// Both ends of a range count as inside. A track without ranges is inactive throughout.
bool TimelinePlayback::ActiveAt(const TimelineTrack& t) const {
    for (auto& [a, b] : t.active)
        if (_time >= a && _time <= b) return true;
    return false;
}

}  // namespace rs
