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
    t.Field(RS_FIELD(_lifesSlider))
        .Field(RS_FIELD(_bossDestroyer))
        .Field(RS_FIELD(_textHP))
        .Field(RS_FIELD(_damageEffect));
}

void BossUI::Start() {
    if (Image* img = _damageEffect.get()) _damageEffectColor = img->color;
    if (EnemyDestroyer* d = _bossDestroyer.get()) {
        _hadBoss = true;
        _hitToken = d->ActionGetDamage += [this](int lives, float fraction) { OnHit(lives, fraction); };
    }
}

void BossUI::OnDestroy() {
    if (EnemyDestroyer* d = _bossDestroyer.get()) d->ActionGetDamage -= _hitToken;
}

void BossUI::OnHit(int lives, float fraction) {
    if (Slider* s = _lifesSlider.get()) s->SetValue(fraction);
    if (Text* t = _textHP.get()) t->text = std::to_string(lives);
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
    if (Image* img = _damageEffect.get()) img->color = {_damageEffectColor.r, _damageEffectColor.g, _damageEffectColor.b, alpha};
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
