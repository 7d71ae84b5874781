#include "game/bosses/BossHitPointsUI.h"

#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyDestroyer.h"

#include <string>

namespace rs {
RS_REGISTER(BossHitPointsUI)

void BossHitPointsUI::Reflect(TypeBuilder<BossHitPointsUI>& t) {
    t.Field(RS_FIELD(_destroyer))
        .Field(RS_FIELD(_textHP))
        .Field(RS_FIELD(_barHP));
}

void BossHitPointsUI::Start() {
    EnemyDestroyer* d = _destroyer.get();
    if (!d) return;
    _hitToken = d->ActionGetDamage += [this](int lives, float fraction) {
        if (Text* t = _textHP.get()) t->text = std::to_string(lives);
        if (Scrollbar* bar = _barHP.get()) bar->SetValue(fraction);
    };
}

void BossHitPointsUI::OnDestroy() {
    if (EnemyDestroyer* d = _destroyer.get()) d->ActionGetDamage -= _hitToken;
}

}  // namespace rs
