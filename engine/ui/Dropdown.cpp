/*
 * Keeps one chosen index in step with a caption, and builds the option list out of ordinary
 * interface objects each time it opens. A click toggles between Show and Hide; Show hangs the
 * whole list under the canvas root, and a tapped row calls SetValue and then Hide. The reference
 * to that list's root doubles as the open state, which expanded() reads.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace rs {

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>()
        .Field(RS_FIELD(options))
        .Field(RS_FIELD(value))
        .Field(RS_FIELD(captionText))
        .Field(RS_FIELD(itemHeight));
}

void Dropdown::SetValueWithoutNotify(int v) {
    // std::clamp needs its low bound at or below its high one, so an empty option list is handled
    // apart. With three options, 9 becomes 2.
    value = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    RefreshCaption();
}

void Dropdown::SetValue(int v) {
    int old = value;
    SetValueWithoutNotify(v);
    // Compared after clamping: asking for 9 while the last of three options is already chosen
    // notifies nobody.
    if (value != old) onValueChanged.Invoke(value);
}

void Dropdown::RefreshCaption() {
    if (Text* c = captionText.get()) c->text = value >= 0 && value < int(options.size()) ? options[std::size_t(value)] : "";
}

void Dropdown::Update() {
    Selectable::Update();
    // value and options are public, so direct writes to them reach the caption here.
    RefreshCaption();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list's parent is the canvas root, not this object, so it has to be taken down
    // explicitly.
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    Canvas* canvas = Canvas::Of(gameObject());
    RectLayout* own = gameObject().GetComponent<RectLayout>();
    if (!canvas || !own || expanded()) return;
    // Built under the canvas root, last, so it draws over every other object.
    GameObject* root = GameObject::Create("Dropdown List", &canvas->transform());
    root->AddComponent<RectLayout>()->Stretch();
    // A transparent full-screen blocker: a tap outside the list closes it.
    auto* blockImg = root->AddComponent<Image>();
    blockImg->color = {0, 0, 0, 0.001f};
    root->AddComponent<Button>()->onClick += [this] { Hide(); };
    _list = root;

    // The dropdown's bottom-left corner, since screen y runs down while canvas y runs up; the
    // list's top edge hangs from it.
    glm::vec2 topLeft = canvas->ScreenToCanvas(own->screenRect().min + glm::vec2(0, own->screenRect().size().y));
    float width = own->screenRect().size().x / canvas->scale();
    // Three rows of 120 plus 8 units of padding at each end make 376.
    float height = itemHeight * float(options.size()) + 16;
    // Open upwards when the list would run off the bottom.
    float top = topLeft.y - height < 0 ? topLeft.y + own->screenRect().size().y / canvas->scale() + height : topLeft.y;
    GameObject* panel = GameObject::Create("Panel", &root->transform());
    panel->AddComponent<RectLayout>()->Anchor({0, 0}, {topLeft.x, top}, {width, height}, {0, 1});
    auto* pimg = panel->AddComponent<Image>();
    pimg->sprite = "Panel";
    pimg->type = Image::Type::Sliced;
    pimg->color = {0.97f, 0.97f, 1.0f, 1};
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* row = GameObject::Create("Item " + std::to_string(i), &panel->transform());
        row->AddComponent<RectLayout>()->Anchor({0.5f, 1}, {0, -8 - itemHeight * (float(i) + 0.5f)}, {width - 16, itemHeight - 8});
        auto* img = row->AddComponent<Image>();
        img->sprite = "PanelSmall";
        img->type = Image::Type::Sliced;
        img->color = int(i) == value ? Color{0.80f, 0.90f, 1.0f, 1} : Color{1, 1, 1, 1};
        // Captured by value, so each row keeps its own index after the loop has moved on.
        int index = int(i);
        row->AddComponent<Button>()->onClick += [this, index] {
            SetValue(index);
            Hide();
        };
        GameObject* label = GameObject::Create("Label", &row->transform());
        label->AddComponent<RectLayout>()->Stretch({24, 0, 24, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = std::min(48.f, itemHeight * 0.45f);
        t->alignment = TextAnchor::MiddleLeft;
        t->color = {0.15f, 0.15f, 0.2f, 1};
    }
}

void Dropdown::Hide() {
    if (GameObject* l = _list.get()) Destroy(l);
    _list.reset();
}


}  // namespace rs
