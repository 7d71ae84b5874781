#pragma once
// Dropdown: shows the chosen option in its caption; a tap opens a list of the options over
// everything (rows of itemHeight under the dropdown), choosing one sets `value` and closes it,
// a tap outside the list closes it unchanged.
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace rs {

class Dropdown : public Selectable, public IPointerClickHandler {
    RS_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    float itemHeight = 120;
    Action<int> onValueChanged;

    static void Reflect(TypeBuilder<Dropdown>& t);

    void SetValue(int v);  // clamped to the options; notifies on change
    void SetValueWithoutNotify(int v);
    void Show();
    void Hide();
    bool expanded() const { return static_cast<bool>(_list); }
    GameObject* list() const { return _list.get(); }

    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void RefreshCaption();
    Ref<GameObject> _list;
};

}  // namespace rs
