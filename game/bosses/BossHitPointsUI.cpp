/*
 * Subscribes to the boss's damage action in Start and drops the subscription in OnDestroy, since
 * the handler writes through this object.
 */
#include "game/bosses/BossHitPointsUI.h"

#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyDestroyer.h"

#include <string>

namespace rs {
RS_REGISTER(BossHitPointsUI)

void BossHitPointsUI::Reflect(TypeBuilder<BossHitPointsUI>& t) {
    t.Required(RS_FIELD(_destroyer))
        .Required(RS_FIELD(_textHP))
        .Required(RS_FIELD(_barHP));
}

void BossHitPointsUI::Start() {
    // Nothing is written before the first report, so until then the number and bar keep what the
    // scene gave them.
    _hitToken = _destroyer->ActionGetDamage += [this](int lives, float fraction) {
        _textHP->text = std::to_string(lives);
        _barHP->SetValue(fraction);
    };
}

void BossHitPointsUI::OnDestroy() {
    // The boss may go down first when the scene unloads.
    if (auto* d = _destroyer.get()) d->ActionGetDamage -= _hitToken;
}

}  // namespace rs
