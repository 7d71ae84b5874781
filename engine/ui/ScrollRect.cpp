/*
 * Scrolls by moving content's anchoredPosition, where y = 0 shows the top and y = ScrollRange()
 * the bottom. Dragging moves the content and estimates a velocity; LateUpdate coasts on that
 * velocity once the finger has lifted, clamps the position and copies it to the scrollbar. The
 * scrollbar in turn drives the content through the callback added in Start.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace rs {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field(RS_FIELD(content))
        .Field(RS_FIELD(viewport))
        .Field(RS_FIELD(vertical))
        .Field(RS_FIELD(horizontal))
        .Field(RS_FIELD(inertia))
        .Field(RS_FIELD(decelerationRate))
        .Field(RS_FIELD(verticalScrollbar));
}

float ScrollRect::CanvasScale() const {
    Canvas* c = Canvas::Of(gameObject());
    return c ? c->scale() : 1.f;
}

// Content 1000 high in a view of 400 can move 600. Content that fits gives 0, which pins it to the
// top.
float ScrollRect::ScrollRange() const {
    const RectLayout* view = viewport.get() ? viewport.get() : gameObject().GetComponent<RectLayout>();
    const RectLayout* c = content.get();
    if (!view || !c) return 0;
    return std::max(0.f, c->size().y - view->size().y);
}

// With a range of 600, y = 150 reads 1 - 150/600 = 0.75.
float ScrollRect::verticalNormalizedPosition() const {
    float range = ScrollRange();
    const RectLayout* c = content.get();
    if (!c || range <= 0) return 1;
    return std::clamp(1 - c->anchoredPosition.y / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (RectLayout* c = content.get()) {
        c->anchoredPosition.y = (1 - std::clamp(v, 0.f, 1.f)) * ScrollRange();
        c->_hasWritten = false;
    }
    _velocity = {0, 0};
}

void ScrollRect::Start() {
    // The callback captures this, so OnDestroy must remove it before the object goes. The token
    // belongs to the scrollbar set at this moment; pointing verticalScrollbar at another one later
    // would leave the callback on the first.
    if (Scrollbar* bar = verticalScrollbar.get())
        _barToken = bar->onValueChanged += [this](float v) {
            if (!_settingBar) SetVerticalNormalizedPosition(v);
        };
}

void ScrollRect::OnDestroy() {
    if (Scrollbar* bar = verticalScrollbar.get()) bar->onValueChanged -= _barToken;
}

void ScrollRect::Clamp() {
    RectLayout* c = content.get();
    if (!c) return;
    float range = ScrollRange();
    float y = std::clamp(c->anchoredPosition.y, 0.f, range);
    if (y != c->anchoredPosition.y) {
        c->anchoredPosition.y = y;
        // Reaching an end kills the vertical speed, so a fling stops there instead of pushing on
        // against the limit.
        _velocity.y = 0;
    }
    if (!horizontal) c->anchoredPosition.x = 0;
}

void ScrollRect::LateUpdate() {
    RectLayout* c = content.get();
    if (!c) return;
    // Lists are used in menus and paused windows: real time.
    float dt = Time::unscaledDeltaTime;
    if (_dragging) {
        _dragTime += dt;
    } else if (inertia && glm::length(_velocity) > 1) {
        c->anchoredPosition += _velocity * dt * glm::vec2(horizontal, vertical);
        c->_hasWritten = false;
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, in however many steps. Below 1 unit per second it
        // is cut to zero.
        _velocity *= std::pow(decelerationRate, dt);
    } else {
        _velocity = {0, 0};
    }
    Clamp();
    if (Scrollbar* bar = verticalScrollbar.get()) {
        const RectLayout* view = viewport.get() ? viewport.get() : gameObject().GetComponent<RectLayout>();
        float ch = c->size().y;
        bar->size = (view && ch > 0) ? std::clamp(view->size().y / ch, 0.f, 1.f) : 1.f;
        // SetValue fires onValueChanged, which would come back into SetVerticalNormalizedPosition
        // and zero _velocity, ending the fling on its first frame. The flag holds that callback
        // off.
        _settingBar = true;
        bar->SetValue(verticalNormalizedPosition());
        _settingBar = false;
    }
}

void ScrollRect::OnPointerDown(PointerEventData&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    _dragTime = 0;
    _velocity = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectLayout* c = content.get();
    if (!c) return;
    // Screen y runs down, canvas y up: dragging the finger up moves the content up.
    glm::vec2 d = glm::vec2(e.delta.x, -e.delta.y) / CanvasScale();
    d *= glm::vec2(horizontal, vertical);
    c->anchoredPosition += d;
    c->_hasWritten = false;
    float dt = std::max(Time::unscaledDeltaTime, 1e-3f);
    // Smoothed so one jittery event does not decide the fling.
    _velocity = glm::mix(_velocity, d / dt, 0.5f);
    Clamp();
}

// The velocity is kept on purpose: LateUpdate carries on from it, or clears it when inertia is
// off.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }


}  // namespace rs
