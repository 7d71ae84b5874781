/*
 * Runs the state machine of one controller and mixes its clips into a pose. Step changes the parts
 * that move, namely each layer's state, times and fade, and reports the events passed; Evaluate
 * reads them and builds the pose from the first layer upward. Parameters of every type live in one
 * float array, indexed as in the controller. The controller itself is shared and constant, so
 * per-instance data stays here. Call Step before Evaluate to see the new time in the pose.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace rs {

AnimatorPlayback::AnimatorPlayback(AnimatorControllerPtr controller) : _c(std::move(controller)) {
    for (const AnimParam& p : _c->params) _params.push_back(p.initial);
    for (const AnimLayer& L : _c->layers) {
        LayerRun run;
        run.state = L.defaultState;
        run.weight = L.weight;
        _layers.push_back(run);
    }
    _tmp.resize(_c->slots.size());
    // Stamps are raised before use, so the first one is 1 and a mark of 0 means not yet touched.
    _touched.assign(_c->slots.size(), 0);
    _curTouched.assign(_c->slots.size(), 0);
}

// The setters check the declared type because all values share one float array. The getters do
// not: they convert, so GetInteger on a float parameter holding 2.7 gives 2, and GetBool is true
// for anything but 0.
bool AnimatorPlayback::SetInteger(const std::string& name, int v) {
    int i = _c->FindParam(name);
    if (i < 0 || _c->params[std::size_t(i)].type != ParamType::Int) return false;
    _params[std::size_t(i)] = float(v);
    return true;
}

bool AnimatorPlayback::SetFloat(const std::string& name, float v) {
    int i = _c->FindParam(name);
    if (i < 0 || _c->params[std::size_t(i)].type != ParamType::Float) return false;
    _params[std::size_t(i)] = v;
    return true;
}

bool AnimatorPlayback::SetBool(const std::string& name, bool v) {
    int i = _c->FindParam(name);
    if (i < 0 || _c->params[std::size_t(i)].type != ParamType::Bool) return false;
    _params[std::size_t(i)] = v ? 1.f : 0.f;
    return true;
}

int AnimatorPlayback::GetInteger(const std::string& name) const {
    int i = _c->FindParam(name);
    return i < 0 ? 0 : int(_params[std::size_t(i)]);
}

float AnimatorPlayback::GetFloat(const std::string& name) const {
    int i = _c->FindParam(name);
    return i < 0 ? 0.f : _params[std::size_t(i)];
}

bool AnimatorPlayback::GetBool(const std::string& name) const {
    int i = _c->FindParam(name);
    return i >= 0 && _params[std::size_t(i)] != 0.f;
}

void AnimatorPlayback::SetLayerWeight(int layer, float w) {
    if (layer <= 0 || layer >= int(_layers.size())) return;  // the base layer always counts fully
    _layers[std::size_t(layer)].weight = std::clamp(w, 0.f, 1.f);
}

float AnimatorPlayback::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= int(_layers.size())) return 0.f;
    return layer == 0 ? 1.f : _layers[std::size_t(layer)].weight;
}

const std::string& AnimatorPlayback::CurrentStateName(int layer) const {
    const LayerRun& run = _layers[std::size_t(layer)];
    return _c->layers[std::size_t(layer)].states[std::size_t(run.state)].name;
}

// The layer must be in range. A state without a clip counts as one second long, here and wherever
// else a length is needed.
float AnimatorPlayback::NormalizedTime(int layer) const {
    const LayerRun& run = _layers[std::size_t(layer)];
    const AnimState& s = _c->layers[std::size_t(layer)].states[std::size_t(run.state)];
    float len = s.clip ? s.clip->length : 1.f;
    return float(run.time / len);
}

bool AnimatorPlayback::Play(int layer, const std::string& state, float normalizedTime) {
    // FindState also rejects a layer out of range, so the indexing below needs no check of its
    // own.
    int s = _c->FindState(layer, state);
    if (s < 0) return false;
    LayerRun& run = _layers[std::size_t(layer)];
    const AnimState& st = _c->layers[std::size_t(layer)].states[std::size_t(s)];
    run.state = s;
    // Turns the fraction into seconds: 0.25 of a 2 second clip is 0.5. The time is set directly,
    // so the events skipped over are not fired.
    run.time = double(normalizedTime) * (st.clip ? st.clip->length : 1.f);
    run.prev = -1;
    return true;
}

// All conditions must hold. An empty list holds too, which leaves the decision to the exit time.
bool AnimatorPlayback::Holds(const AnimTransition& t) const {
    for (const AnimCondition& c : t.when) {
        float p = _params[std::size_t(c.param)];
        bool ok = false;
        switch (c.op) {
            case CmpOp::Eq: ok = p == c.value; break;
            case CmpOp::Ne: ok = p != c.value; break;
            case CmpOp::Gt: ok = p > c.value; break;
            case CmpOp::Lt: ok = p < c.value; break;
            case CmpOp::Ge: ok = p >= c.value; break;
            case CmpOp::Le: ok = p <= c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// The factors multiply: state speed 1.5, playback speed 2 and a parameter of 0.5 give 1.5. A
// negative product becomes 0, so the state stands still.
float AnimatorPlayback::StateSpeed(const AnimState& s) const {
    float v = s.speed * speed;
    if (s.speedParam >= 0) v *= _params[std::size_t(s.speedParam)];
    return std::max(v, 0.f);  // clips do not play backwards
}

void AnimatorPlayback::Step(float dt, const EventSink& onEvent) {
    if (dt < 0) dt = 0;
    for (std::size_t li = 0; li < _layers.size(); ++li) {
        LayerRun& run = _layers[li];
        const AnimLayer& L = _c->layers[li];

        auto exitReached = [&](const AnimTransition& t) {
            if (t.exitTime < 0) return true;
            const AnimState& s = L.states[std::size_t(run.state)];
            double len = s.clip ? s.clip->length : 1.0;
            // The time is not wrapped, so exit time 0.9 on a 2 second clip is reached at 1.8
            // seconds and stays reached through later loops.
            return run.time / len >= double(t.exitTime);
        };
        // At most one transition is taken per layer in a step. The first match wins, so the order
        // in the controller file is the priority.
        const AnimTransition* take = nullptr;
        for (const AnimTransition& t : L.anyTransitions) {
            if (t.to == run.state && !t.self) continue;
            if (Holds(t) && exitReached(t)) {
                take = &t;
                break;
            }
        }
        if (!take)
            for (const AnimTransition& t : L.transitions[std::size_t(run.state)])
                if (Holds(t) && exitReached(t)) {
                    take = &t;
                    break;
                }
        if (take) {
            // A fade needs a duration and a different target; a state restarting itself snaps to
            // its beginning. If a fade is still running, the state that was fading in becomes the
            // outgoing one and the older one is dropped.
            if (take->duration > 0 && take->to != run.state) {
                run.prev = run.state;
                run.prevTime = run.time;
                run.fade = 0;
                run.fadeLength = take->duration;
            } else {
                run.prev = -1;
            }
            run.state = take->to;
            run.time = 0;
        }

        const AnimState& s = L.states[std::size_t(run.state)];
        // Read after the transition, so a state just entered collects its events from time 0.
        double from = run.time;
        run.time += double(dt) * StateSpeed(s);
        float w = li == 0 ? 1.f : run.weight;
        if (s.clip && w > 0 && onEvent)
            s.clip->CollectEvents(from, run.time, s.loop, [&](const ClipEvent& e) { onEvent(e, int(li)); });

        if (run.prev >= 0) {
            run.prevTime += double(dt) * StateSpeed(L.states[std::size_t(run.prev)]);
            // The fade runs on plain dt, unaffected by state speeds. It also advances in the step
            // that starts it: a 0.2 second fade with dt 0.05 is a quarter done at the first
            // Evaluate.
            run.fade += dt;
            if (run.fade >= run.fadeLength) run.prev = -1;
        }
    }
}

namespace {
// The state must have a clip. At 2.5 seconds in a 2 second clip, a looping state samples 0.5 and
// one that does not loop holds at 2.
float ClipTime(const AnimState& s, double time) {
    float len = s.clip->length;
    if (s.loop) return float(std::fmod(time, double(len)));
    return float(std::min(time, double(len)));
}
}  // namespace

void AnimatorPlayback::Sample(const AnimState& s, double time, float w, std::uint32_t stamp,
                              std::vector<std::uint32_t>& marks) {
    if (!s.clip) return;
    float t = ClipTime(s, time);
    const auto& curves = s.clip->curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        int slot = s.slots[i];
        std::size_t k = std::size_t(slot);
        glm::vec4 v = curves[i].Sample(t);
        // A slot already written under this stamp blends onto that value; otherwise the base is
        // the pose of the layers below. The stamps avoid clearing the arrays for each layer.
        glm::vec4 base = _touched[k] == stamp ? _tmp[k] : (*_base)[k];
        _tmp[k] = BlendValue(curves[i].kind, base, v, w);
        if (_touched[k] != stamp) {
            _touched[k] = stamp;
            _list.push_back(slot);
        }
        marks[k] = stamp;
    }
}

void AnimatorPlayback::Evaluate(const std::vector<glm::vec4>& rest, std::vector<glm::vec4>& out) {
    // The rest pose fills the slots no layer animates. It must have one value per controller slot.
    out = rest;
    _base = &out;
    for (std::size_t li = 0; li < _layers.size(); ++li) {
        const LayerRun& run = _layers[li];
        const AnimLayer& L = _c->layers[li];
        float w = li == 0 ? 1.f : run.weight;
        // A layer at weight 0 still advances in Step but adds nothing to the pose.
        if (w <= 0) continue;
        std::uint32_t stamp = ++_stamp;
        _list.clear();
        const AnimState& cur = L.states[std::size_t(run.state)];
        if (run.prev >= 0) {
            float f = run.fadeLength > 0 ? std::clamp(run.fade / run.fadeLength, 0.f, 1.f) : 1.f;
            std::vector<std::uint32_t>& prevMarks = _curTouched;  // reused: only stamps matter
            Sample(L.states[std::size_t(run.prev)], run.prevTime, 1.f, stamp, prevMarks);
            // Entries before this count came from the outgoing state; sampling the current state
            // appends only slots not yet in the list.
            std::size_t prevCount = _list.size();
            ++_stamp;  // a fresh stamp marks what the current state touches
            std::uint32_t curStamp = _stamp;
            // Moving the outgoing slots to the new stamp makes the next Sample blend onto their
            // values in the scratch pose, and keeps them from being listed twice.
            for (int sl : _list) _touched[std::size_t(sl)] = curStamp;
            for (std::size_t i = 0; i < prevCount; ++i) _curTouched[std::size_t(_list[i])] = 0;
            Sample(cur, run.time, f, curStamp, _curTouched);
            // What only the outgoing state animated fades back toward the layers below.
            for (std::size_t i = 0; i < prevCount; ++i) {
                std::size_t k = std::size_t(_list[i]);
                if (_curTouched[k] != curStamp) _tmp[k] = BlendValue(_c->slots[k].kind, _tmp[k], out[k], f);
            }
        } else {
            Sample(cur, run.time, 1.f, stamp, _curTouched);
        }
        // The output is written only once the layer is finished, because sampling and fading above
        // still read it as the pose of the layers below.
        for (int sl : _list) {
            std::size_t k = std::size_t(sl);
            out[k] = BlendValue(_c->slots[k].kind, out[k], _tmp[k], w);
        }
    }
    _base = nullptr;
}

}  // namespace rs
