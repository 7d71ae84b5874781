#pragma once
// A live engine with the interface installed, a 720×1280 screen and one canvas.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace rs::test {

struct UiFixture : ::testing::Test {
    Engine engine;
    Canvas* canvas = nullptr;

    void SetUp() override {
        ui::Install(engine);
        Input::SetScreenSize({720, 1280});
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    void Frame() { engine.Frame(1.f / 60); }

    static RectLayout* Box(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, &parent);
        auto* r = go->AddComponent<RectLayout>();
        r->Anchor(anchor, pos, size);
        return r;
    }
    Button* MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        // pos is the lower-left corner.
        RectLayout* r = Box(name, parent ? *parent : canvas->transform(), {0, 0}, pos, size);
        r->pivot = {0, 0};
        auto* img = r->gameObject().AddComponent<Image>();
        img->sprite = "Button";
        img->type = Image::Type::Sliced;
        return r->gameObject().AddComponent<Button>();
    }
    // Screen pixels of a reference-pixel point (y down), as the scripted input gives them.
    static glm::vec2 Px(glm::vec2 ref) { return ref * ReferenceScale(Input::screenSize()); }
    // A canvas point (y up from the bottom) in screen pixels.
    glm::vec2 CanvasPx(glm::vec2 c) { return canvas->CanvasToScreen(c); }

    void Tap(glm::vec2 screen) {
        Input::QueuePointer(PointerPhase::Down, 0, screen);
        Frame();
        Input::QueuePointer(PointerPhase::Up, 0, screen);
        Frame();
    }
};

}  // namespace rs::test
