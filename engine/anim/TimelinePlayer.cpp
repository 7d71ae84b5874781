/*
 * Connects a TimelinePlayback to the scene. SetTimeline resolves targets and binds curves to
 * slots; after that, each Step advances the clock, lets cues raise signals or play sounds, and
 * then Evaluate writes the pose and the activation states for the new time. Play and SetTime also
 * evaluate at once, so the scene matches the clock without waiting for a step.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace rs {


void TimelinePlayer::Awake() {
    // A timeline already given through SetTimeline takes precedence over the serialized name.
    if (_timelineName.empty() || _play) return;
    try {
        SetTimeline(AnimAssets::Timeline(_timelineName));
    } catch (const AssetFileError& e) {
        _errors = {e.what()};
        Log::Error("TimelinePlayer on \"{}\": {}", gameObject().name(), e.what());
    }
}

// Drops the old playback and everything derived from it, so passing null simply clears the player.
// The new timeline is left stopped at time 0.
void TimelinePlayer::SetTimeline(TimelineAssetPtr t) {
    _play.reset();
    _errors.clear();
    _slots.clear();
    _curves.clear();
    _activation.clear();
    _activeState.clear();
    if (!t) return;
    _timelineName = t->name;
    for (const TimelineTrack& tr : t->tracks) {
        GameObject* target = PoseBinding::Resolve(gameObject(), tr.target);
        if (!tr.target.empty() && !target)
            _errors.push_back(fmt::format("{}:{}: no object \"{}\" for this track", t->file, tr.line, tr.target));
        // Pushed for each track, before the continue below, because Evaluate indexes both arrays
        // by track number.
        _activation.emplace_back(tr.type == TrackType::Activation ? target : nullptr);
        _activeState.push_back(-1);
        if (!target) continue;
        // The curve pointers refer into the asset, which stays alive through the shared pointer
        // that _play holds.
        for (const AnimCurve& c : tr.curves) _curves.emplace_back(&c, AddSlot(_slots, c, t->file));
    }
    auto bindErrors = _binding.Bind(gameObject(), _slots);
    for (auto& e : bindErrors) _errors.push_back(e);
    for (const auto& e : _errors) Log::Error("TimelinePlayer on \"{}\": {}", gameObject().name(), e);
    _play.emplace(std::move(t));
}

void TimelinePlayer::Play() {
    if (!_play) return;
    _play->Play();
    Evaluate();
}

void TimelinePlayer::Pause() {
    if (_play) _play->Pause();
}

// Only the clock is rewound; without an Evaluate the objects keep the pose they had.
void TimelinePlayer::Stop() {
    if (_play) _play->Stop();
}

void TimelinePlayer::SetTime(double t) {
    if (!_play) return;
    _play->SetTime(t);
    Evaluate();
}

void TimelinePlayer::OnEnable() {
    AnimationSystem::Register(this);
    // Auto-play needs an untouched clock, so a timeline paused halfway does not restart when the
    // object is enabled again.
    if (_playOnAwake && _play && !_play->playing() && _play->time() == 0) Play();
}

void TimelinePlayer::OnDisable() { AnimationSystem::Unregister(this); }

// Needs _play to be set; the callers check it. Each slot starts at its rest value, and curves
// overwrite theirs.
void TimelinePlayer::Evaluate() {
    float t = float(_play->time());
    _pose.assign(_slots.size(), glm::vec4(0));
    for (std::size_t i = 0; i < _slots.size(); ++i) _pose[i] = _binding.rest()[i];
    for (auto& [curve, slot] : _curves) _pose[std::size_t(slot)] = curve->Sample(t);
    _binding.Apply(_pose);
    const auto& tracks = _play->asset().tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        GameObject* go = _activation[i].get();
        if (!go) continue;
        int want = _play->ActiveAt(tracks[i]) ? 1 : 0;
        // The live state is compared too, so an object switched by other code is brought back to
        // what the track wants.
        if (want != _activeState[i] || go->activeSelf() != bool(want)) {
            go->SetActive(want == 1);
            _activeState[i] = want;
        }
    }
}

void TimelinePlayer::Step(float dt, float unscaledDt) {
    if (!_play || !_play->playing()) return;
    // A signal handler may destroy this component, so the remaining cues and the code after
    // Advance check this reference first.
    Ref<Component> self(this);
    bool ended = _play->Advance(_unscaledTime ? unscaledDt : dt, [&](const TimelineTrack& tr, const TimelineCue& cue) {
        if (!self) return;
        if (tr.type == TrackType::Signal) {
            SignalAction.Invoke(cue.name);
            return;
        }
        // The target is looked up when the cue fires. Without an AudioSource there, the one on
        // this object is used, and if that is missing too the cue is silent.
        GameObject* target = PoseBinding::Resolve(gameObject(), tr.target);
        AudioSource* src = target ? target->GetComponent<AudioSource>() : nullptr;
        if (!src) src = gameObject().GetComponent<AudioSource>();
        if (src) src->PlayOneShot(AudioClips::Get(cue.name), cue.volume);
    });
    if (!self || !_play) return;
    Evaluate();
    // Raised after the last Evaluate, so listeners see the final pose.
    if (ended) FinishedAction.Invoke();
}

}  // namespace rs
