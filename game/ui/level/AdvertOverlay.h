#pragma once
// AdvertOverlay: draws the local interstitial while it covers the screen (the advert service only
// keeps time), with a countdown and a close button. Sits above everything else of its canvas.
#include "engine/reflect/Reflect.h"

namespace rs {

class Text;
class Button;

class AdvertOverlay : public Component {
    RS_COMPONENT(AdvertOverlay)
public:
    static void Reflect(TypeBuilder<AdvertOverlay>& t);

    void Start() override;
    void Update() override;

private:
    Ref<GameObject> _overlay;
    Ref<Text> _timeText;
    Ref<Button> _closeButton;
    bool _wired = false;
};

}  // namespace rs
