#pragma once
// Laser: a beam weapon. While active, every physics step it casts from the muzzle point towards
// the back point; on the hero it colours the beam and costs lives through LaserDamage.
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class LineRenderer;
class HeroDestroyer;

class Laser : public Component {
    RS_COMPONENT(Laser)
public:
    Ref<GameObject> _muzzlePoint;
    Ref<GameObject> _backPoint;
    float _distance = 30;
    Ref<GameObject> _hitModel;
    Ref<LineRenderer> _laserLine;
    std::vector<glm::vec4> _hitGradient{{1, 0.2f, 0.2f, 1}, {1, 0.6f, 0.2f, 1}};  // start, end colour
    bool _isActive = true;
    // Seconds a beam that has just been switched on shows without harm, so the one it is aimed at
    // can step out of it (a boss's beam comes on pointing at the hero).
    float _warmUp = 0;

    static void Reflect(TypeBuilder<Laser>& t);

    bool IsActive() const { return _isActive; }
    bool WarmingUp() const { return _isActive && _warmUpLeft > 0; }
    void SetIsActive(bool on);

    void Start() override;
    void FixedUpdate() override;

private:
    void LeaveHero();

    Ref<HeroDestroyer> _destroyer;
    bool _onHero = false;  // this beam was on the hero at its last step
    glm::vec4 _oldColor[2]{glm::vec4(1), glm::vec4(1)};
    float _warmUpLeft = 0;
};

}  // namespace rs
