#pragma once
// The interface module's entry points.
//
//   ui::Install(engine);                    // once per run: input + events each frame, tweens
//   ui::BuildDrawList(list, screenPixels);  // each frame, for the renderer
//
// Building a button from code (scene files do the same with component fields):
//   GameObject* go = GameObject::Create("Play", &canvas->transform());
//   go->AddComponent<RectLayout>()->Anchor({0.5f, 0}, {0, 200}, {600, 160});
//   auto* img = go->AddComponent<Image>(); img->sprite = "Button"; img->type = Image::Type::Sliced;
//   go->AddComponent<Button>()->onClick += [] { ... };
#include "engine/anim/Tween.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayout.h"

namespace rs::ui {

// Adds the Input hook (Input::BeginFrame for Time::frameCount, then EventSystem::Process) and
// the tween service's hook.
void Install(Engine& engine);

// Lays out every active canvas for the screen and appends their drawing, lowest sortingOrder first.
void BuildDrawList(DrawList2D& out, glm::vec2 screenSize);

// Fades a graphic's alpha (colour.a) to `alpha`; the tween dies with the object.
TweenHandle Fade(Graphic& g, float alpha, float duration);
TweenHandle Fade(CanvasGroup& g, float alpha, float duration);

}  // namespace rs::ui
