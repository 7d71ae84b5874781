#pragma once
// The generated sprite atlas of the interface: rounded panels and buttons (nine-sliced), a soft
// shadow, discs and rings for fills and the joystick, and icons (currencies, stars, hearts, the
// shield, arrows, pause and play). Shapes are drawn from distance functions with one pixel of
// anti-aliasing; most are white so an Image's colour tints them, the currency gems carry their own.
#include "engine/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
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
    static UiAtlas& Get();  // laid out on first use, painted when the renderer first uploads it
    static void Reset();

    const Sprite* Find(std::string_view name) const;
    const std::vector<Sprite>& sprites() const { return _sprites; }
    // Holds no texels: its `pixels` paints them (RGBA, width × height) each time they are asked for.
    const std::shared_ptr<Image2D>& image() const { return _image; }
    // Starts painting on another thread, for a window that will upload the atlas once it is open;
    // the first ask for the texels then takes these.
    void PaintAhead();

    UiAtlas();

private:
    using Painters = std::vector<std::function<void(std::vector<std::uint8_t>&)>>;
    struct Ahead {
        std::mutex m;
        std::future<std::vector<std::uint8_t>> texels;
    };
    static std::vector<std::uint8_t> PaintAll(const Painters& paint, int height);

    std::shared_ptr<Image2D> _image;
    std::vector<Sprite> _sprites;
    std::shared_ptr<const Painters> _painters;
    std::shared_ptr<Ahead> _ahead = std::make_shared<Ahead>();
};

}  // namespace rs
