#pragma once
// TopScoreLogic: the short scene after a run that beat the best distance. It shows the distance,
// sends a bullet at the hero standing there, and once the hero has fallen a tap goes on to the
// menu or to a new survival run, as the player chose when leaving the run. The hero standing is
// the one the run was played with, built from `_heroes` at `_heroPlace`; it stands in its own
// pose (proud, then startled as the shot arrives) given by `_poseController` on its animator,
// whose Die state the ordinary death drives.
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <string>
#include <vector>

namespace rs {

class Text;
class HeroDestroyer;
class SoundList;
class AudioSource;
class Rigidbody;
class Animator;

class TopScoreLogic : public Triggerable {
    RS_COMPONENT(TopScoreLogic)
public:
    static constexpr float BULLET_SPEED = 20;

    static inline int TopScoreValue = 0;
    // Tests: the values carried between scenes back to a fresh start.
    static void ResetStatics() {
        TopScoreValue = 0;
    }

    Ref<Text> _topScoreValueText;
    std::vector<Ref<GameObject>> _heroes;  // one template per roster hero, in roster order
    Ref<GameObject> _heroPlace;            // where (and facing where) the hero stands
    Ref<HeroDestroyer> _destroyer;         // the standing hero's, set when it is built
    Ref<GameObject> _button;
    Ref<SoundList> _list;
    Ref<AudioSource> _source;
    Ref<Rigidbody> _bulletBody;
    Ref<Animator> _heroAnimator;  // the standing hero's model, set when it is built
    std::string _poseController;

    static void Reflect(TypeBuilder<TopScoreLogic>& t);

    void Continue();
    bool CanContinue() const { return _canContinue; }

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void OnTriggerEnter(Collider& other) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlayHit(Collider& other);

    bool _canContinue = false;
    float _botWait = 0;
    bool _botTapped = false;
};

}  // namespace rs
