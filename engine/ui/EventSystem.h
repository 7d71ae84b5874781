#pragma once
// EventSystem: turns the frame's pointer events into interface events.
//
// A press goes to the topmost object with a raycast-target graphic under the finger (canvases
// with a higher sortingOrder first, then later siblings first); the handlers are the components
// on that object or its nearest ancestor implementing each interface. When nothing is hit, the
// press goes to the world drag surfaces: components outside every canvas that implement the
// interfaces (the hero's drag panel when it is not a canvas object).
//   - A drag begins once the finger travels dragThreshold reference pixels. If the drag is taken
//     by another object than the pressed one (a list scrolling under its rows), the press is
//     cancelled: no click.
//   - A click is sent on release when the finger is still over the pressed object.
// Submit (Space/Return/gamepad A) clicks the selected button, or the frontmost one when nothing
// is selected; Tab moves the selection. Scripted clicks press a button by its object path.
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

namespace rs {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};       // screen pixels, y down
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};          // since the previous event of this finger
    bool dragging = false;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
public:
    static constexpr float dragThreshold = 10;  // reference pixels

    // Lays out every canvas for the current screen, then dispatches the frame's input.
    static void Process();
    // The topmost interface object hit at a screen point (after the last layout), or null.
    static GameObject* RaycastUi(glm::vec2 screenPos);

    static GameObject* selected();
    static void SetSelected(GameObject* go);
    // Presses a button by object path, as a scripted click does; false (with a warning) if there
    // is no active, interactable clickable object there.
    static bool ClickPath(const std::string& path);
};

}  // namespace rs
