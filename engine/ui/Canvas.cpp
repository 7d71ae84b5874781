/*
 * Places an interface tree and answers drawing and pointer queries from the result. Layout walks
 * the hierarchy from the root and rebuilds _nodes, parents before children, with the rectangle,
 * transform, clip and alpha of each visited object. Draw reads that list forwards and Raycast
 * backwards, so what is drawn last is hit first. Both use the scale and size set by the latest
 * Layout and follow the object pointers stored in the nodes, so those objects must still exist.
 * Enabled canvases are kept in a registry owned by the engine.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/VerticalLayout.h"

#include <algorithm>

namespace rs {
namespace {

// The enabled canvases of the running engine.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> list;
};
std::vector<Ref<Canvas>>& Registry() { return Engine::Get().service<CanvasRegistry>().list; }

glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

}  // namespace

void Canvas::Awake() {
    // Usable for coordinate conversion before its first layout.
    _screen = Input::screenSize();
    _scale = ReferenceScale(_screen);
    _size = _screen / _scale;
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), Ref<Canvas>(this)) == r.end()) r.emplace_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), Ref<Canvas>(this)); }
void Canvas::OnDestroy() { std::erase(Registry(), Ref<Canvas>(this)); }

// A canvas nested under another is left out, since Of returns the outermost one. Canvases with
// equal sortingOrder keep the order in which they were registered.
std::vector<Canvas*> Canvas::Active() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Canvas>& c) { return !c.get(); });
    std::vector<Canvas*> out;
    for (auto& ref : r) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && !c->gameObject().isDestroying() && Of(c->gameObject()) == c) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Keeps walking after a match, so the last canvas found is the one nearest the top.
Canvas* Canvas::Of(const GameObject& go) {
    Canvas* found = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Layout(glm::vec2 screen) {
    _screen = screen;
    _scale = ReferenceScale(screen);
    _size = screen / _scale;
    _nodes.clear();
    // Cancels the canvas object's own world transform, so node matrices are relative to the
    // canvas.
    glm::mat4 inv = glm::inverse(transform().localToWorld());
    Visit(transform(), Rect{{0, 0}, _size}, inv, glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f), 1, true);
}

void Canvas::Visit(Transform& t, const Rect& parentRect, const glm::mat4& inv, glm::vec4 clip, float alpha, bool blocks) {
    GameObject& go = t.gameObject();
    bool root = &go == &gameObject();
    // Skipping an object here skips its whole subtree as well.
    if (!root && (!go.activeSelf() || go.isDestroying())) return;
    UiNode n;
    n.go = &go;
    n.rect = go.GetComponent<RectLayout>();
    VerticalLayout* list = go.GetComponent<VerticalLayout>();
    if (list && !list->enabled()) list = nullptr;
    if (root) {
        n.local = {{0, 0}, _size};
        n.rect = nullptr;
    } else if (RectLayout* r = n.rect) {
        glm::vec2 lp{t.localPosition()};
        // A position that differs from the one written last time was changed by other code. The
        // difference goes into anchoredPosition, or the placement below would undo the move:
        // written at x 10 and found at 15 adds 5.
        if (r->_hasWritten && lp != r->_written) r->anchoredPosition += lp - r->_written;
        if (list && list->fitHeight)
            r->sizeDelta.y = list->PreferredHeight() - (r->anchorMax.y - r->anchorMin.y) * parentRect.size().y;
        RectPlacement p = PlaceRect(r->anchors(), parentRect);
        if (p.localPosition != lp) t.setLocalPosition({p.localPosition, t.localPosition().z});
        r->_written = p.localPosition;
        r->_hasWritten = true;
        r->_size = p.size;
        n.local = r->localRect();
    } else {
        glm::vec2 lp{t.localPosition()};
        // Without a RectLayout the object passes its parent's area on, shifted into its own
        // coordinates: 0..100 with the object at x 10 becomes -10..90.
        n.local = {parentRect.min - lp, parentRect.max - lp};
    }
    // Must come after setLocalPosition above, or the matrix would hold the old position.
    n.toCanvas = root ? glm::mat4(1) : inv * t.localToWorld();
    n.axisAligned = std::abs(n.toCanvas[0][1]) < 1e-5f && std::abs(n.toCanvas[1][0]) < 1e-5f;
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (glm::vec2 c : {n.local.min, n.local.max, glm::vec2(n.local.min.x, n.local.max.y), glm::vec2(n.local.max.x, n.local.min.y)}) {
        glm::vec2 s = CanvasToScreen(glm::vec2(n.toCanvas * glm::vec4(c, 0, 1)));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    n.screen = {lo, hi};
    if (n.rect) {
        n.rect->_screen = n.screen;
        n.rect->_toCanvas = n.toCanvas;
    }
    if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
    n.alpha = alpha;
    n.clip = clip;
    n.blocksRaycasts = blocks;
    // Narrowed after n.clip was stored, so a mask clips its descendants but not its own graphics.
    if (Mask* m = go.GetComponent<Mask>(); m && m->enabled()) clip = Intersect(clip, {lo.x, lo.y, hi.x, hi.y});
    Rect own = n.local;
    _nodes.push_back(n);
    if (list) list->Arrange(own);
    for (Transform* ch : t.children()) Visit(*ch, own, inv, clip, alpha, blocks);
}

void Canvas::Draw(DrawList2D& out) const {
    for (const UiNode& n : _nodes) {
        if (n.alpha <= 0) continue;
        for (const auto& c : n.go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || g->isDestroying()) continue;
            DrawContext ctx(out, n, _scale, _size.y);
            g->Populate(ctx);
        }
    }
}

GameObject* Canvas::Raycast(glm::vec2 p) const {
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.blocksRaycasts || !n.screen.Contains(p)) continue;
        if (p.x < n.clip.x || p.y < n.clip.y || p.x > n.clip.z || p.y > n.clip.w) continue;
        // The screen box of a rotated node is larger than the node itself, so the point is tested
        // again in local coordinates.
        if (!n.axisAligned) {
            glm::vec2 c = ScreenToCanvas(p);
            glm::vec2 local{glm::inverse(n.toCanvas) * glm::vec4(c, 0, 1)};
            if (!n.local.Contains(local)) continue;
        }
        for (const auto& c : n.go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled() && g->raycastTarget && !g->isDestroying()) return n.go;
        }
    }
    return nullptr;
}

}  // namespace rs
