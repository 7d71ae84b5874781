#pragma once
// InputField: a one-line text entry. A tap focuses it and shows a blinking caret; typed text
// (filtered by contentType, cut at characterLimit) goes into its Text; Return, Escape or a tap
// elsewhere ends the edit and reports the text through onEndEdit.
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rs {

class InputField : public Selectable, public IPointerClickHandler {
    RS_COMPONENT(InputField)
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    std::string text;
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;  // shown while empty and not editing
    int characterLimit = 0;       // 0: no limit
    ContentType contentType = ContentType::Standard;
    Action<const std::string&> onValueChanged;
    Action<const std::string&> onEndEdit;

    static void Reflect(TypeBuilder<InputField>& t);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    void SetTextWithoutNotify(std::string t);
    // Appends typed text as a keyboard would (filtered and limited); returns whether it changed.
    bool Type(std::string_view utf8);
    void Backspace();

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Refresh();
    bool _focused = false;
    float _blink = 0;
    Ref<GameObject> _caret;
};

}  // namespace rs
