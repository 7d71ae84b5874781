/*
 * Routes pointer, scripted and keyboard input to components found by the handler interfaces they
 * implement. Process lays out the canvases first, because hit tests and screen rectangles depend
 * on it, then feeds each pointer event to Down, Move or Up. Down opens a record per pointer id,
 * Move may turn it into a drag, and Up closes it, with a click if it is still eligible. These
 * records and the selected object live in one State held by the engine. Scripted clicks and the
 * keyboard come last and bypass the records.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

#include <algorithm>
#include <map>

namespace rs {
namespace {

// One finger's press, kept from Down to Up. The objects to press, click and drag are looked up
// separately and may differ, as with a row inside a scrolling list.
struct Press {
    PointerEventData data;
    bool eligibleForClick = false;
    bool world = false;          // nothing of the interface was hit
    Ref<GameObject> clickTarget;  // where a click would go
};

struct State {
    std::map<int, Press> presses;
    Ref<GameObject> selected;
};

State& S() { return Engine::Get().service<State>(); }

// The object itself or its nearest ancestor with an active component implementing I.
template <typename I>
GameObject* FindHandler(GameObject* go) {
    // A disabled component does not count, so the search climbs past it to an enabled one further
    // up.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

template <typename I, typename F>
void Send(GameObject* go, F f) {
    if (!go) return;
    // Copy first: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    // Checked again before each call: an earlier handler may have removed or disabled this
    // component.
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
}

// Components outside every canvas that take drags: the world's drag surfaces.
std::vector<GameObject*> WorldSurfaces() {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (const auto& go : e->scene().objects()) {
        if (!go->activeInHierarchy() || go->isDestroying()) continue;
        bool takes = false;
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && (dynamic_cast<IDragHandler*>(c.get()) || dynamic_cast<IPointerDownHandler*>(c.get()) ||
                                            dynamic_cast<IBeginDragHandler*>(c.get())))
                takes = true;
        // Canvas objects are left out because they are reached through RaycastUi instead.
        if (takes && !Canvas::Of(*go)) out.push_back(go.get());
    }
    return out;
}

void Down(const PointerEvent& e, float threshold) {
    Press p;
    p.data.pointerId = e.id;
    p.data.position = p.data.pressPosition = e.position;
    p.eligibleForClick = true;
    GameObject* hit = EventSystem::RaycastUi(e.position);
    if (hit) {
        GameObject* press = FindHandler<IPointerDownHandler>(hit);
        GameObject* click = FindHandler<IPointerClickHandler>(hit);
        // With no press handler in the chain, the click handler's object stands in as the pressed
        // one.
        p.data.pointerPress = press ? press : click;
        p.clickTarget = click;
        p.data.pointerDrag = FindHandler<IDragHandler>(hit);
        // Pressing elsewhere ends text editing and moves the selection.
        if (GameObject* sel = EventSystem::selected(); sel && sel != p.data.pointerPress.get())
            if (auto* field = sel->GetComponent<InputField>()) field->DeactivateInputField();
        // A press on a Selectable leaves the selection untouched here; any other press clears it.
        // This comes before OnPointerDown, so a handler that selects its own object is not undone.
        if (!p.data.pointerPress.get() || !p.data.pointerPress->GetComponent<Selectable>()) EventSystem::SetSelected(nullptr);
        Send<IPointerDownHandler>(p.data.pointerPress.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    } else {
        p.world = true;
        if (GameObject* sel = EventSystem::selected())
            if (auto* field = sel->GetComponent<InputField>()) field->DeactivateInputField();
        EventSystem::SetSelected(nullptr);
        // Each surface hears the press, but only the first becomes pointerPress and only the first
        // with its own active drag handler becomes pointerDrag.
        for (GameObject* w : WorldSurfaces()) {
            if (!p.data.pointerPress.get()) p.data.pointerPress = w;
            if (!p.data.pointerDrag.get() && FindHandler<IDragHandler>(w) == w) p.data.pointerDrag = w;
            Send<IPointerDownHandler>(w, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
        }
        p.clickTarget = FindHandler<IPointerClickHandler>(p.data.pointerPress.get());
    }
    (void)threshold;
    // Stored after the handlers have run, so their changes to the event data carry over to Move
    // and Up. An entry left under the same id is replaced.
    S().presses[e.id] = std::move(p);
}

void Move(const PointerEvent& e, float threshold) {
    auto it = S().presses.find(e.id);
    if (it == S().presses.end()) return;  // a finger that is not down: no hover on touch screens
    Press& p = it->second;
    // Must be taken before position is overwritten on the next line.
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    GameObject* drag = p.data.pointerDrag.get();
    // Measures the straight distance from the press point, not the path travelled: 6 pixels right
    // and 6 back count as 0. Once dragging is set, moving back does not end the drag. When the
    // pressed and dragged objects are the same, the press survives and can still end in a click.
    if (drag && !p.data.dragging && glm::length(e.position - p.data.pressPosition) >= threshold) {
        p.data.dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // Another object took the drag (a list under its rows): the press is cancelled.
        if (GameObject* press = p.data.pointerPress.get(); press && press != drag) {
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.pointerPress.reset();
            p.eligibleForClick = false;
        }
    }
    // Not an else: the event that starts a drag also delivers its first OnDrag. The target is read
    // again because OnBeginDrag may have changed it.
    if (p.data.dragging)
        if (GameObject* d = p.data.pointerDrag.get()) Send<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void Up(const PointerEvent& e) {
    auto it = S().presses.find(e.id);
    if (it == S().presses.end()) return;
    Press p = std::move(it->second);
    // Removed before any handler runs, so the press is already closed while they execute.
    S().presses.erase(it);
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    GameObject* press = p.data.pointerPress.get();
    // Sends nothing if a drag cancelled the press, as pointerPress was reset when OnPointerUp went
    // out in Move.
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (p.eligibleForClick && p.clickTarget.get()) {
        // Still over the pressed object? Released elsewhere (dragged off) is no click.
        GameObject* now = p.world ? (EventSystem::RaycastUi(e.position) ? nullptr : p.clickTarget.get())
                                  : FindHandler<IPointerClickHandler>(EventSystem::RaycastUi(e.position));
        // A world press needs only a release clear of the interface; an interface press must
        // resolve to the same click handler again.
        if (now == p.clickTarget.get())
            Send<IPointerClickHandler>(now, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    // The drag ends last, with dragging still true, so the release and click handlers can tell
    // that a drag took place.
    if (p.data.dragging)
        if (GameObject* d = p.data.pointerDrag.get()) Send<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

Button* FrontmostButton() {
    // Walks canvases and nodes backwards, because the last one drawn lies in front.
    auto canvases = Canvas::Active();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        for (auto n = (*c)->nodes().rbegin(); n != (*c)->nodes().rend(); ++n)
            if (auto* b = n->go->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable() && n->blocksRaycasts)
                return b;
    return nullptr;
}

void CycleSelection() {
    std::vector<GameObject*> order;
    for (Canvas* c : Canvas::Active())
        for (const UiNode& n : c->nodes())
            if (auto* s = n.go->GetComponent<Selectable>(); s && s->isActiveAndEnabled() && s->IsInteractable())
                order.push_back(n.go);
    if (order.empty()) return;
    // With A, B, C in draw order, A leads to B and C wraps to A. No selection, or one outside the
    // list, gives A.
    auto it = std::find(order.begin(), order.end(), EventSystem::selected());
    EventSystem::SetSelected(it == order.end() || it + 1 == order.end() ? order.front() : *(it + 1));
}

}  // namespace

GameObject* EventSystem::RaycastUi(glm::vec2 pos) {
    auto canvases = Canvas::Active();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = (*it)->Raycast(pos)) return hit;
    return nullptr;
}

GameObject* EventSystem::selected() {
    GameObject* g = S().selected.get();
    // An inactive object is hidden from callers but not forgotten: if it becomes active again, it
    // is selected again.
    return g && g->activeInHierarchy() && !g->isDestroying() ? g : nullptr;
}

void EventSystem::SetSelected(GameObject* go) { S().selected = go; }

bool EventSystem::ClickPath(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go || !go->activeInHierarchy()) {
        Log::Warn("click '{}': no active object at that path", path);
        return false;
    }
    if (auto* s = go->GetComponent<Selectable>(); s && !s->IsInteractable()) {
        Log::Warn("click '{}': the button is not interactable", path);
        return false;
    }
    // The handler must sit on the named object itself; naming a label inside a button is refused.
    // No hit test is made, so being covered by another object does not matter.
    if (!FindHandler<IPointerClickHandler>(go) || FindHandler<IPointerClickHandler>(go) != go) {
        Log::Warn("click '{}': the object takes no clicks", path);
        return false;
    }
    PointerEventData d;
    d.pointerId = -1;
    if (auto* r = go->GetComponent<RectLayout>()) d.position = d.pressPosition = r->screenRect().center();
    d.pointerPress = go;
    // Only the click is sent, without a down or up event, and no press record is made.
    Send<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    return true;
}

void EventSystem::Process() {
    glm::vec2 screen = Input::screenSize();
    for (Canvas* c : Canvas::Active()) c->Layout(screen);
    // Converts the threshold to screen pixels: at a scale of 2, a drag needs 20.
    float threshold = dragThreshold * ReferenceScale(screen);
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.phase) {
            case PointerPhase::Down: Down(e, threshold); break;
            case PointerPhase::Move: Move(e, threshold); break;
            case PointerPhase::Up: Up(e); break;
        }
    }
    for (const std::string& path : Input::clickRequests()) ClickPath(path);

    // Read after the pointer events, so a selection or focus changed this frame counts. While a
    // field is being edited, Tab and submit are ignored here.
    GameObject* sel = selected();
    bool editing = sel && sel->GetComponent<InputField>() && sel->GetComponent<InputField>()->isFocused();
    if (Input::GetKeyDown("Tab") && !editing) CycleSelection();
    if (Input::submitDown() && !editing) {
        Button* b = sel ? sel->GetComponent<Button>() : nullptr;
        // A selected object that is no button, or a disabled one, gives way to the frontmost
        // button.
        if (!b || !b->IsInteractable()) b = FrontmostButton();
        if (b) b->Press();
    }
}


}  // namespace rs
