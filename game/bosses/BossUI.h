#pragma once
// BossUI: the boss's bar on the heads-up display: the remaining fraction on a slider, the lives
// as a number, and a red flash over the screen on every hit. A flash rises in steps of 0.35 and
// falls in steps of 0.2 (0.35, 0.7, 0.85, 0.65, 0.45, 0.25, 0.05, then gone); a new hit starts it
// again from transparent. Once the boss is gone (its body removed after the explosion) and the
// last flash is over, the whole display leaves the screen.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class Slider;
class Text;
class Image;
class EnemyDestroyer;

class BossUI : public Component {
    RS_COMPONENT(BossUI)
public:
    static constexpr float RISE_STEP = 0.35f;
    static constexpr float FALL_STEP = 0.2f;
    static constexpr float STEP_WAIT = 0.005f;

    Ref<Slider> _lifesSlider;
    Ref<EnemyDestroyer> _bossDestroyer;
    Ref<Text> _textHP;
    Ref<Image> _damageEffect;

    static void Reflect(TypeBuilder<BossUI>& t);

    bool FlashInProgress() const { return _playDamageAniamtion; }
    float TransparentValue() const { return _transparentValue; }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnHit(int lives, float fraction);
    Routine DamageAnimation();
    void ShowAlpha(float alpha);

    glm::vec4 _damageEffectColor{1, 0, 0, 0};
    bool _damageAnimationIsPlayed = false;
    bool _playDamageAniamtion = false;
    bool _valueToUp = false;
    float _transparentValue = 0;
    ActionToken _hitToken = 0;
    bool _hadBoss = false;
};

}  // namespace rs
