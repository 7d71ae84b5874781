#include "game/enemies/HPBar.h"

#include "engine/ui/Slider.h"
#include "game/enemies/EnemyDestroyer.h"

#include <algorithm>

namespace rs {
RS_REGISTER(HPBar)

void HPBar::Start() {
    EnemyDestroyer* d = _destroyer.get();
    if (!d) return;
    if (Slider* s = _hpSlider.get()) {
        // One prefab serves enemies of any strength: the full bar is this enemy's starting lives.
        s->minValue = 0;
        s->maxValue = float(std::max(1, d->CountLifes()));
        s->SetValue(float(d->CountLifes()));
    }
    Ref<HPBar> self(this);
    d->ActionGetDamage += [self](int lives, float) {
        if (HPBar* bar = self.get())
            if (Slider* s = bar->_hpSlider.get()) s->SetValue(float(lives));
    };
    d->ActionDie += [self] {
        if (HPBar* bar = self.get()) bar->gameObject().SetActive(false);
    };
}

}  // namespace rs
