/*
 * Connects the interface to the engine: Install hooks input and tweens into the frame,
 * BuildDrawList lays out and draws the canvases, and the Fade overloads share one tween builder.
 * The registrations at the end make the widget types known to scene files.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Ui.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Scrollbar.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace rs::ui {

void Install(Engine& engine) {
    // Input must begin its frame before EventSystem::Process, which would otherwise work from the
    // previous frame's input.
    engine.AddHook(Hook::Input, [] {
        Input::BeginFrame(Time::frameCount);
        EventSystem::Process();
    });
    Tween::Install(engine);
}

void BuildDrawList(DrawList2D& out, glm::vec2 screen) {
    // Nothing is sorted here; the drawing order is the order Active() returns. Each canvas is laid
    // out before it draws, so its rectangles match the current screen size.
    for (Canvas* c : Canvas::Active()) {
        c->Layout(screen);
        c->Draw(out);
    }
}

namespace {
template <typename C, typename Get, typename Set>
TweenHandle FadeImpl(C& c, float alpha, float duration, Get get, Set set) {
    // The object can be destroyed mid-fade, so the callbacks hold a Ref and check it on each call
    // instead of keeping a raw pointer.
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

}  // namespace rs::ui

// Every widget is registered here, in the file linked whenever the interface is, so a scene file
// can use any widget even if no game code mentions its type.
namespace rs {
RS_REGISTER(Canvas)
RS_REGISTER(CanvasGroup)
RS_REGISTER(Mask)
RS_REGISTER(RectLayout)
RS_REGISTER(Image)
RS_REGISTER(Text)
RS_REGISTER(Button)
RS_REGISTER(Toggle)
RS_REGISTER(Slider)
RS_REGISTER(Scrollbar)
RS_REGISTER(ScrollRect)
RS_REGISTER(Dropdown)
RS_REGISTER(InputField)
RS_REGISTER(VerticalLayout)
RS_REGISTER(Joystick)
}  // namespace rs
