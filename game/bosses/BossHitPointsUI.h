#pragma once
// BossHitPointsUI: a second, plainer display of the boss's lives: the number and a scroll bar
// of the remaining fraction.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class Text;
class Scrollbar;
class EnemyDestroyer;

class BossHitPointsUI : public Component {
    RS_COMPONENT(BossHitPointsUI)
public:
    Ref<EnemyDestroyer> _destroyer;
    Ref<Text> _textHP;
    Ref<Scrollbar> _barHP;

    static void Reflect(TypeBuilder<BossHitPointsUI>& t);

    void Start() override;
    void OnDestroy() override;

private:
    ActionToken _hitToken = 0;
};

}  // namespace rs
