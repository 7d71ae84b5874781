#pragma once
// VerticalLayout: stacks the active children top to bottom with spacing and padding, each child
// keeping its own height; optionally stretches them to the width and grows this object's height
// to fit them (a list content built from a row prefab).
#include "engine/ui/RectLayout.h"

namespace rs {

class VerticalLayout : public Component {
    RS_COMPONENT(VerticalLayout)
public:
    glm::vec4 padding{0};  // left, bottom, right, top
    float spacing = 0;
    bool controlChildWidth = true;
    bool fitHeight = false;

    static void Reflect(TypeBuilder<VerticalLayout>& t) {
        t.Field(RS_FIELD(padding))
            .Field(RS_FIELD(spacing))
            .Field(RS_FIELD(controlChildWidth))
            .Field(RS_FIELD(fitHeight));
    }

    float PreferredHeight() const;
    // Places the children inside `ownRect` (this object's local rectangle).
    void Arrange(const Rect& ownRect) const;
};

}  // namespace rs
