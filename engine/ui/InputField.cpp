/*
 * Edits a line of text as Unicode code points and shows it in a Text with a blinking caret. Update
 * feeds the frame's typed characters and keys to Type, Backspace and DeactivateInputField, and
 * does so only while _focused is set. Each of these three changes the state first, then calls
 * Refresh, then fires its event, so a listener finds the text and the display already in step.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace rs {

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Field(RS_FIELD(text))
        .Field(RS_FIELD(textComponent))
        .Field(RS_FIELD(placeholder))
        .Field(RS_FIELD(characterLimit))
        .Enum(RS_FIELD(contentType), {"Standard", "IntegerNumber", "DecimalNumber"});
}

// The limit counts code points, not UTF-8 bytes, and onValueChanged fires at most once per call,
// however many characters got in. The number filters look at what is already entered: in
// DecimalNumber "3,5.1" becomes "3.51", since the comma turns into the point and the second point
// is dropped.
bool InputField::Type(std::string_view utf8) {
    std::u32string cur = DecodeUtf8(text);
    bool changed = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (characterLimit > 0 && int(cur.size()) >= characterLimit) break;
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;
        if (contentType == ContentType::IntegerNumber) {
            bool sign = c == U'-' && cur.empty();
            if (!(c >= U'0' && c <= U'9') && !sign) continue;
        } else if (contentType == ContentType::DecimalNumber) {
            bool sign = c == U'-' && cur.empty();
            bool point = (c == U'.' || c == U',') && cur.find(U'.') == std::u32string::npos;
            if (point) c = U'.';
            if (!(c >= U'0' && c <= U'9') && !sign && !point) continue;
        }
        cur.push_back(c);
        changed = true;
    }
    if (changed) {
        text = EncodeUtf8(cur);
        Refresh();
        onValueChanged.Invoke(text);
    }
    return changed;
}

void InputField::Backspace() {
    std::u32string cur = DecodeUtf8(text);
    if (cur.empty()) return;
    cur.pop_back();
    text = EncodeUtf8(cur);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string t) {
    text = std::move(t);
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || _focused) return;
    _focused = true;
    _blink = 0;
    EventSystem::SetSelected(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that disables the field cannot make it report the
    // same edit twice.
    _focused = false;
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnDestroy() {
    if (GameObject* c = _caret.get()) Destroy(c);
}

// Update calls this every frame even without focus, which also picks up direct writes to the
// public text field.
void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->text = text;
    if (GameObject* p = placeholder.get()) p->SetActive(text.empty() && !_focused);
    GameObject* caret = _caret.get();
    Text* t = textComponent.get();
    if (!caret && _focused && t) {
        caret = GameObject::Create("Caret", &t->transform());
        caret->AddComponent<RectLayout>();
        caret->AddComponent<Image>()->raycastTarget = false;
        _caret = caret;
    }
    if (!caret) return;
    // Shown for the first half of each second. Typing resets _blink to 0, so the caret stays
    // visible while keys are going in.
    bool on = _focused && std::fmod(_blink, 1.f) < 0.5f;
    if (caret->activeSelf() != on) caret->SetActive(on);
    if (!on || !t) return;
    Canvas* cv = Canvas::Of(gameObject());
    float ps = cv ? cv->scale() : 1.f;
    const TextLayoutResult& L = t->lastLayout();
    auto* r = caret->GetComponent<RectLayout>();
    float h = L.caretHeight > 0 ? L.caretHeight / ps : t->fontSize;
    glm::vec2 at = text.empty() ? glm::vec2(0, 0) : L.caret / ps;
    if (text.empty()) {
        // Nothing laid out yet: put the caret where the first character would go.
        RectLayout* tr = t->gameObject().GetComponent<RectLayout>();
        float rh = tr ? tr->size().y : h;
        // Alignment counts row by row in threes: 4 gives column 1, row 1. With a 300 by 100
        // rectangle and h = 40 the caret lands at x 150, 30 below the top.
        int col = int(t->alignment) % 3, row = int(t->alignment) / 3;
        float w = tr ? tr->size().x : 0;
        at = {col == 0 ? 0.f : col == 1 ? w / 2 : w, row == 0 ? 0.f : row == 1 ? (rh - h) / 2 : rh - h};
    }
    r->Anchor({0, 1}, {at.x, -at.y}, {std::max(3.f, t->fontSize * 0.08f), h}, {0, 1});
    r->_hasWritten = false;
    if (auto* img = caret->GetComponent<Image>()) img->color = t->color;
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) {
        Refresh();
        return;
    }
    _blink += Time::unscaledDeltaTime;
    // Text is taken before the keys that end the edit, so characters arriving in the same frame as
    // Return are still part of what onEndEdit reports.
    if (!Input::textInput().empty()) {
        Type(Input::textInput());
        _blink = 0;
    }
    if (Input::GetKeyDown("Backspace")) {
        Backspace();
        _blink = 0;
    }
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter") || Input::GetKeyDown("Escape")) {
        DeactivateInputField();
        return;
    }
    Refresh();
}


}  // namespace rs
