#pragma once
// The generated sprite atlas of the interface: rounded panels and buttons (nine-sliced), a soft
// shadow, discs and rings for fills and the joystick, and icons (currencies, stars, hearts, the
// shield, arrows, pause and play). Shapes are drawn from distance functions with one pixel of
// anti-aliasing; most are white so an Image's colour tints them, the currency gems carry their own.
#include "engine/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

struct Sprite {
    std::string name;
    glm::ivec2 pos{0}, size{0};  // texels in the atlas
    glm::vec4 border{0};         // nine-slice insets in texels: left, bottom, right, top
    glm::vec2 uvMin{0}, uvMax{0};
};

class UiAtlas {
public:
    static UiAtlas& Get();  // built on first use
    static void Reset();

    const Sprite* Find(std::string_view name) const;
    const std::vector<Sprite>& sprites() const { return _sprites; }
    const std::shared_ptr<Image2D>& image() const { return _image; }

    UiAtlas();

private:
    std::shared_ptr<Image2D> _image;
    std::vector<Sprite> _sprites;
};

}  // namespace rs
