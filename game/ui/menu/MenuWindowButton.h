#pragma once
// A button that opens and closes windows of the menu (the reset confirmation and the like).
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

#include <vector>

namespace rs {

class MenuWindowButton : public Component {
    RS_COMPONENT(MenuWindowButton)
public:
    Ref<Button> _button;
    std::vector<Ref<GameObject>> _show;
    std::vector<Ref<GameObject>> _hide;

    static void Reflect(TypeBuilder<MenuWindowButton>& t) {
        t.Required(RS_FIELD(_button)).Field(RS_FIELD(_show)).Required(RS_FIELD(_hide));
    }

    void Start() override {
        _button->onClick += [this] {
            for (auto& g : _hide) g->SetActive(false);
            for (auto& g : _show)
                if (GameObject* x = g.get()) x->SetActive(true);
        };
    }
};

}  // namespace rs
