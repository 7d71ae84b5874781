#include "game/bosses/BossUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyDestroyer.h"

#include <algorithm>
#include <string>

namespace rs {
RS_REGISTER(BossUI)

void BossUI::Reflect(TypeBuilder<BossUI>& t) {
    t.Required(RS_FIELD(_lifesSlider))
        .Required(RS_FIELD(_bossDestroyer))
        .Required(RS_FIELD(_textHP))
        .Required(RS_FIELD(_damageEffect));
}

void BossUI::Start() {
    _damageEffectColor = _damageEffect->color;
    // Set at load, but it reads empty once the boss's body is gone.
    if (EnemyDestroyer* d = _bossDestroyer.get()) {
        _hadBoss = true;
        _hitToken = d->ActionGetDamage += [this](int lives, float fraction) { OnHit(lives, fraction); };
    }
}

void BossUI::OnDestroy() {
    // The boss may go down first when the scene unloads.
    if (auto* d = _bossDestroyer.get()) d->ActionGetDamage -= _hitToken;
}

void BossUI::OnHit(int lives, float fraction) {
    _lifesSlider->SetValue(fraction);
    _textHP->text = std::to_string(lives);
    _playDamageAniamtion = true;
    _valueToUp = true;
    _transparentValue = 0;
    StartRoutine(DamageAnimation());
}

void BossUI::FixedUpdate() {
    if (_playDamageAniamtion && !_damageAnimationIsPlayed) StartRoutine(DamageAnimation());
    // A bar at zero left up for the rest of the level would look like a fight still on.
    if (_hadBoss && !_bossDestroyer.get() && !_playDamageAniamtion) gameObject().SetActive(false);
}

void BossUI::ShowAlpha(float alpha) {
    _damageEffect->color = {_damageEffectColor.r, _damageEffectColor.g, _damageEffectColor.b, alpha};
}

Routine BossUI::DamageAnimation() {
    _damageAnimationIsPlayed = true;
    _transparentValue += _valueToUp ? RISE_STEP : -FALL_STEP;
    if (_transparentValue >= 1) _valueToUp = false;
    if (_transparentValue <= 0) {
        _playDamageAniamtion = false;
        ShowAlpha(std::max(0.0f, _transparentValue));
    } else if (_transparentValue <= 1) {
        ShowAlpha(_transparentValue);
    }
    co_await WaitSeconds{STEP_WAIT};
    _damageAnimationIsPlayed = false;
}

}  // namespace rs
