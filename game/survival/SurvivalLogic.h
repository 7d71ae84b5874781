#pragma once
// SurvivalLogic: the survival run's controller. Scores the distance (the hero's z plus how far
// the road generator has moved the world back), arms the top-score detour once the stored best
// is beaten, stores the new best at the death that beats it, counts the continues on the death
// board, plays the music pieces in turn and adds the run's distance to the player's totals when
// the scene is left.
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace rs {

class Level;
class SurvivalUI;
class Image;
class Button;
class ClipPlayer;
class AudioSource;
class HeroDestroyer;

class SurvivalLogic : public Component {
    RS_COMPONENT(SurvivalLogic)
public:
    static constexpr float START_RELOCATION = 65;
    static constexpr int CONTINUES_SHOWN = 3;
    // Headless soak runs: a hero that fell this far below its last footing is put back on the road.
    static constexpr float FALL_RESCUE_DEPTH = 12;
    // How far above the fallen hero the rescue looks for the road (a fall is at least the depth).
    static constexpr float RESCUE_PROBE_HEIGHT = FALL_RESCUE_DEPTH + 20;
    // Headless soak runs: a hero that gained no distance for this long is put this far ahead.
    static constexpr float STUCK_SECONDS = 1;
    static constexpr float STUCK_SKIP = 4;

    Ref<Level> _level;
    Ref<SurvivalUI> _survivalUI;
    Ref<Image> _continueImage;
    Ref<Button> _continueButton;
    Ref<ClipPlayer> _continueButtonAnimation;
    Ref<AudioSource> _levelAudioSource;
    std::vector<std::string> _levelClipsList;
    std::vector<int> _levelSoundsDurations;
    int score = 0;

    static void Reflect(TypeBuilder<SurvivalLogic>& t);

    void AddDeltaRelocation(float delta) { _deltaRelocattion += delta; }

    int MaxScore() const { return _maxScore; }
    int ContinueCount() const { return _continueCount; }
    bool HeroIsDestroy() const { return _heroIsDestroy; }
    float DeltaRelocation() const { return _deltaRelocattion; }
    int Rescues() const { return _rescues; }
    // The score the hero's place gives now (what the next physics step will show).
    int ScoreNow() const;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine PlayMusic();
    void AttachHero();
    void OnHeroDie();
    void OnContinueCount();
    void BeatBest(bool store);
    void RescueFall(GameObject& hero);
    void RescueStuck(GameObject& hero);

    Ref<GameObject> _heroObject;
    int _maxScore = 0;
    Ref<HeroDestroyer> _destroyer;
    bool _heroIsDestroy = false;
    int _continueCount = 1;
    float _deltaRelocattion = START_RELOCATION;
    float _groundY = 0;
    float _groundTime = 0;
    int _progressScore = 0;
    float _stuckTime = 0;
    int _rescues = 0;  // soak-run rescues of either kind, for the run's summary
    bool _left = false;
};

}  // namespace rs
