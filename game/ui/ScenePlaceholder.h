#pragma once
// ScenePlaceholder: stands in for a scene whose content is not built yet. It says so on screen
// and offers the way back to the menu, so every route of the menus leads somewhere playable.
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

namespace rs {

class ScenePlaceholder : public Component {
    RS_COMPONENT(ScenePlaceholder)
public:
    Ref<Button> _backButton;
    float _autoplayBackAfter = 2;  // seconds a bot waits before pressing Back

    static void Reflect(TypeBuilder<ScenePlaceholder>& t) {
        t.Field("_backButton", &ScenePlaceholder::_backButton)
            .Field("_autoplayBackAfter", &ScenePlaceholder::_autoplayBackAfter);
    }
    void Start() override;
    void OnDestroy() override;

private:
    Routine PressBackLater();
    ActionToken _token = 0;
};

}  // namespace rs
