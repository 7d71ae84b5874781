/*
 * Copies the advert service's overlay state to the scene on each Update. The close button just
 * calls the service, and the object is hidden once the service reports the overlay as no longer
 * visible.
 */
#include "game/ui/level/AdvertOverlay.h"

#include "engine/services/Adverts.h"
#include "engine/ui/Ui.h"

#include <cmath>

namespace rs {
RS_REGISTER(AdvertOverlay)

void AdvertOverlay::Reflect(TypeBuilder<AdvertOverlay>& t) {
    t.Field(RS_FIELD(_overlay))
        .Required(RS_FIELD(_timeText))
        .Required(RS_FIELD(_closeButton));
}

void AdvertOverlay::Start() {
    // A repeated Start must not add a second handler.
    if (_wired) return;
    _wired = true;
    _closeButton->onClick += [] { Adverts::CloseOverlay(); };
}

void AdvertOverlay::Update() {
    Adverts::Overlay o = Adverts::CurrentOverlay();
    GameObject* overlay = _overlay.get();
    if (!overlay) return;
    if (overlay->activeSelf() != o.visible) overlay->SetActive(o.visible);
    if (o.visible)
        _timeText->text = "Closes in " + std::to_string(int(std::ceil(o.remaining))) + " s";
}

}  // namespace rs
