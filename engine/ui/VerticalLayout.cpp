/*
 * Places a list's rows by rewriting their anchors and positions, with ForRows choosing the rows
 * for both measuring and placing, so the two agree on which children count.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/GameObject.h"

namespace rs {

namespace {
template <typename F>
void ForRows(const VerticalLayout& v, F f) {
    for (Transform* ch : v.transform().children()) {
        GameObject& go = ch->gameObject();
        if (!go.activeSelf()) continue;
        if (RectLayout* r = go.GetComponent<RectLayout>()) f(*r);
    }
}
}  // namespace

float VerticalLayout::PreferredHeight() const {
    float h = padding.y + padding.w;
    int n = 0;
    ForRows(*this, [&](RectLayout& r) {
        h += r.sizeDelta.y;
        ++n;
    });
    // Gaps lie only between rows: three rows of 40 with spacing 10 and no padding give 140. The
    // max keeps an empty list from subtracting a gap.
    return h + spacing * float(std::max(0, n - 1));
}

void VerticalLayout::Arrange(const Rect& own) const {
    float y = -padding.w;  // from the top edge down
    float width = own.size().x - padding.x - padding.z;
    ForRows(*this, [&](RectLayout& r) {
        float h = r.sizeDelta.y;
        r.anchorMin.y = r.anchorMax.y = 1;
        if (controlChildWidth) {
            r.anchorMin.x = 0;
            r.anchorMax.x = 1;
            // Under stretched anchors this is relative to the parent's width: padding 10 left and
            // 30 right gives -40, with a shift of -10.
            r.sizeDelta.x = -(padding.x + padding.z);
            r.anchoredPosition.x = (padding.x - padding.z) / 2;
        } else {
            r.anchorMin.x = r.anchorMax.x = 0;
            r.anchoredPosition.x = padding.x + r.pivot.x * r.sizeDelta.x;
        }
        // The pivot sits below the row's top: top -10, height 40 and pivot 0.5 give -30.
        r.anchoredPosition.y = y - (1 - r.pivot.y) * h;
        // Rows are placed by the list: their transform follows, not the other way round.
        r._hasWritten = false;
        y -= h + spacing;
        (void)width;
    });
}


}  // namespace rs
