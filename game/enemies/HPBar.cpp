#include "game/enemies/HPBar.h"

#include "engine/ui/Slider.h"
#include "game/enemies/EnemyDestroyer.h"

#include <algorithm>

namespace rs {
RS_REGISTER(HPBar)

void HPBar::Start() {
    EnemyDestroyer* d = _destroyer.get();
    if (!d) return;
    // One prefab serves enemies of any strength: the full bar is this enemy's starting lives.
    _hpSlider->minValue = 0;
    _hpSlider->maxValue = float(std::max(1, d->CountLifes()));
    _hpSlider->SetValue(float(d->CountLifes()));
    Ref<HPBar> self(this);
    d->ActionGetDamage += [self](int lives, float) {
        if (HPBar* bar = self.get())
            bar->_hpSlider->SetValue(float(lives));
    };
    d->ActionDie += [self] {
        if (HPBar* bar = self.get()) bar->gameObject().SetActive(false);
    };
}

}  // namespace rs
