/*
 * Connects controller playback to scene objects and drives it once a frame. SetController builds
 * the playback and binds its slots to the object; each Step then advances the state machine, hands
 * out clip events and writes the blended pose. OnEnable and OnDisable maintain a list held by the
 * running engine, and the hook added by Install walks that list with the frame's delta time.
 * Without a controller, setters do nothing and getters return neutral values such as 0.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Assets.h"

#include <algorithm>

namespace rs {

RS_REGISTER(Animator)
// The players are registered here too: this file is linked whenever animation is, so scene files
// can use them.
RS_REGISTER(ClipPlayer)
RS_REGISTER(TimelinePlayer)

void Animator::Awake() {
    // A controller already set by code wins over the reflected name, so loading must not replace
    // it.
    if (_controllerName.empty() || _play) return;
    try {
        SetController(AnimAssets::Controller(_controllerName));
    } catch (const AssetFileError& e) {
        // A failed load leaves no playback, so Step returns at once; the message stays readable
        // through bindErrors.
        _errors = {e.what()};
        Log::Error("Animator on \"{}\": {}", gameObject().name(), e.what());
    }
}

void Animator::SetController(AnimatorControllerPtr c) {
    if (!c) {
        _play.reset();
        return;
    }
    // The name has to be copied before the pointer is moved into the playback.
    _controllerName = c->name;
    _play.emplace(std::move(c));
    Rebind();
}

void Animator::Rebind() {
    // Evaluate starts from the binding's rest values and indexes them by slot, so each new
    // controller needs a new binding. Errors are logged and kept, but do not stop the animator
    // from stepping.
    _errors = _binding.Bind(gameObject(), _play->controller().slots);
    for (const auto& e : _errors) Log::Error("Animator on \"{}\": {}", gameObject().name(), e);
    _pose.clear();
}

void Animator::OnEnable() { AnimationSystem::Register(this); }
void Animator::OnDisable() { AnimationSystem::Unregister(this); }

void Animator::SetInteger(const std::string& n, int v) {
    if (_play) _play->SetInteger(n, v);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (_play) _play->SetFloat(n, v);
}
void Animator::SetBool(const std::string& n, bool v) {
    if (_play) _play->SetBool(n, v);
}
int Animator::GetInteger(const std::string& n) const { return _play ? _play->GetInteger(n) : 0; }
float Animator::GetFloat(const std::string& n) const { return _play ? _play->GetFloat(n) : 0.f; }
bool Animator::GetBool(const std::string& n) const { return _play && _play->GetBool(n); }

int Animator::GetLayerIndex(const std::string& layer) const { return _play ? _play->controller().FindLayer(layer) : -1; }
void Animator::SetLayerWeight(int layer, float w) {
    if (_play) _play->SetLayerWeight(layer, w);
}
float Animator::GetLayerWeight(int layer) const { return _play ? _play->GetLayerWeight(layer) : 0.f; }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (_play && layer >= 0 && layer < int(_play->controller().layers.size())) _play->Play(layer, state, normalizedTime);
}

std::string Animator::CurrentStateName(int layer) const {
    // The playback indexes its layers unchecked, so a bad index, such as the -1 GetLayerIndex
    // gives for an unknown name, is stopped here.
    if (!_play || layer < 0 || layer >= int(_play->controller().layers.size())) return "";
    return _play->CurrentStateName(layer);
}

void Animator::Step(float dt) {
    if (!_play) return;
    _play->speed = _speed;
    // Handlers run in the middle of the step and may destroy this component, so it is tested
    // through this reference before its members are used again.
    Ref<Component> self(this);
    _play->Step(dt, [&](const ClipEvent& e, int) {
        if (!self) return;
        DeliverAnimationEvent(gameObject(), e.name, e.arg);
        if (self) EventAction.Invoke(e.name, e.arg);
    });
    if (!self || !_play) return;
    // The pose is computed after the events, so a state a handler jumped to with Play already
    // shows this frame.
    _play->Evaluate(_binding.rest(), _pose);
    _binding.Apply(_pose);
}

namespace {
// The running engine's enabled animators.
struct AnimatorRegistry {
    std::vector<Ref<Component>> list;
};
std::vector<Ref<Component>>& Registry() { return Engine::Get().service<AnimatorRegistry>().list; }
}  // namespace

void AnimationSystem::Register(Component* c) {
    auto& r = Registry();
    // A second entry for the same component would step it twice a frame.
    if (std::find(r.begin(), r.end(), Ref<Component>(c)) == r.end()) r.emplace_back(c);
}

void AnimationSystem::Unregister(Component* c) {
    auto& r = Registry();
    Ref<Component> ref(c);
    std::erase_if(r, [&](const Ref<Component>& x) { return x == ref || !x; });
}

std::size_t AnimationSystem::Count() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Component>& x) { return !x; });
    return r.size();
}

void AnimationSystem::StepAll() {
    // A copy: handlers may enable or disable animated objects while the phase runs.
    std::vector<Ref<Component>> list = Registry();
    for (auto& ref : list) {
        Component* c = ref.get();
        // Handlers of earlier entries may have destroyed or disabled this one since the copy was
        // made. One enabled during the phase is not in the copy and first steps in the next run.
        if (!c || c->isDestroying() || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) a->Step(Time::deltaTime);
        else if (auto* p = dynamic_cast<ClipPlayer*>(c)) p->Step(Time::deltaTime);
        else if (auto* t = dynamic_cast<TimelinePlayer*>(c)) t->Step(Time::deltaTime, Time::unscaledDeltaTime);
    }
}

void AnimationSystem::Install(Engine& engine) {
    engine.AddHook(Hook::Animators, [] { StepAll(); });
    // Loads make the clips they find on their workers.
    Assets::SetAnimMaker(engine, &AnimAssets::MakeOnWorker);
}

}  // namespace rs
