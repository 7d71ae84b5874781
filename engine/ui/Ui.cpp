#include "engine/ui/Ui.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace rs::ui {

void Install(Engine& engine) {
    engine.AddHook(Hook::Input, [] {
        Input::BeginFrame(Time::frameCount);
        EventSystem::Process();
    });
    Tween::Install(engine);
}

void BuildDrawList(DrawList2D& out, glm::vec2 screen) {
    for (Canvas* c : Canvas::Active()) {
        c->Layout(screen);
        c->Draw(out);
    }
}

namespace {
template <typename C, typename Get, typename Set>
TweenHandle FadeImpl(C& c, float alpha, float duration, Get get, Set set) {
    Ref<C> ref(&c);
    return Tween::To<float>([ref, get] { return ref ? get(*ref.get()) : 0.f; },
                            [ref, set](float a) {
                                if (C* p = ref.get()) set(*p, a);
                            },
                            alpha, duration)
        .SetTarget(&c)
        .SetLink([ref] { return static_cast<bool>(ref); });
}
}  // namespace

TweenHandle Fade(Graphic& g, float alpha, float duration) {
    return FadeImpl(g, alpha, duration, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float a) { x.color.a = a; });
}

TweenHandle Fade(CanvasGroup& g, float alpha, float duration) {
    return FadeImpl(g, alpha, duration, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float a) { x.alpha = a; });
}

void Reset() {
    EventSystem::Reset();
    Tween::Reset();
}

}  // namespace rs::ui
