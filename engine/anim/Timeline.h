#pragma once
// Timelines: scripted sequences loaded from assets/anims/<name>.timeline.json.
//
// Tracks: "activation" (an object is active inside its [start, end] ranges, inactive outside),
// "transform" and "camera" (keyed position / rotation / scale, and "fov" for a camera), "audio"
// (clips started at their times) and "signal" (named callbacks at their times). A target is a
// path below the player's object, or "/Root/Child" from the scene's top.
//
// TimelinePlayback is the clock: play / pause / stop, time, duration; cues (audio and signals)
// fire once as the time passes them, in time order across tracks; setting the time jumps without
// firing what was skipped. At the end it holds, loops, or stops ("wrap": "hold", "loop", "none"),
// and reports it finished (once per play, not for a loop).
#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

enum class TrackType { Activation, Transform, Camera, Audio, Signal };
enum class TimelineWrap { Hold, Loop, None };

struct TimelineCue {
    float time = 0;
    std::string name;  // the signal, or the audio clip
    float volume = 1;
};

struct TimelineTrack {
    TrackType type = TrackType::Signal;
    std::string target;  // empty: the player's own object
    int line = 0;
    std::vector<std::pair<float, float>> active;  // activation ranges
    std::vector<AnimCurve> curves;                // transform and camera tracks
    std::vector<TimelineCue> cues;                // audio and signal tracks
};

struct TimelineAsset {
    std::string name;
    std::string file;
    float duration = 0;
    TimelineWrap wrap = TimelineWrap::Hold;
    std::vector<TimelineTrack> tracks;

    // Throws AssetFileError naming file and line; audio clips must exist.
    static TimelineAsset Parse(const JsonLineDoc& doc, std::string name);
};

using TimelineAssetPtr = std::shared_ptr<const TimelineAsset>;

class TimelinePlayback {
public:
    explicit TimelinePlayback(TimelineAssetPtr asset);

    const TimelineAsset& asset() const { return *_a; }
    void Play();   // from the current time (from the start after it finished)
    void Pause();
    void Stop();   // not playing, time 0
    bool playing() const { return _playing; }
    double time() const { return _time; }
    void SetTime(double t);  // jumps; skipped cues do not fire
    double duration() const { return _a->duration; }

    using CueFn = std::function<void(const TimelineTrack&, const TimelineCue&)>;
    // Advances a playing timeline by dt; returns true if it reached its end during this step.
    bool Advance(double dt, const CueFn& onCue);

    bool ActiveAt(const TimelineTrack& t) const;  // activation track state at the current time

private:
    TimelineAssetPtr _a;
    double _time = 0;
    bool _playing = false;
    bool _finished = false;
};

}  // namespace rs
