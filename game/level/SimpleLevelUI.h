#pragma once
// SimpleLevelUI: a plain level interface that does everything the level controller asks of its
// UI: lives and crystal counters, the shield control (double tap), the 2x and shield countdowns,
// timed notifications, a pause menu, the death board with one advertised continue per scene, the
// result window with stars, the loading view and the advert overlay. The full level interface
// replaces it; the buttons sit at fixed object paths below the component's object
// ("<object>/Death/Continue", "<object>/Result/Next", …) so scripted input can press them.
#include "engine/reflect/Reflect.h"
#include "engine/services/Adverts.h"
#include "engine/core/Action.h"
#include "game/level/LevelUI.h"

#include <memory>
#include <vector>

namespace rs {

class Text;
class Image;
class Button;
class RectLayout;

class SimpleLevelUI : public LevelUI {
    RS_COMPONENT(SimpleLevelUI)
public:
    static constexpr float DOUBLE_TAP_SECONDS = 0.4f;

    // LevelUI.
    void SetHeroDestroyer(HeroDestroyer& destroyer) override;
    void SetUpdateDataUsualCrystal(PlayerData& playerData) override;
    void SetShieldModeEvent(std::function<int()> shieldRequest, float shieldSeconds) override;
    void ShowFps(bool show) override;
    void ShowShieldTime(float seconds) override;
    void ShowShieldEffect(float seconds) override;
    void Show2XTime(int seconds) override;
    void ShowUpgradeAbility() override;
    void AddActionExit(std::function<void()> callback) override;
    void ShowFinalWindow(const LevelData& record) override;
    void ShowLoadView() override;
    void ShowNotification(const std::string& text, float time) override;
    std::string OpenWindow() const override;

    // What a tester or the bot may look at.
    const std::string& NotificationText() const { return _notificationText; }
    bool ContinueOffered() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    GameObject* Panel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                      Color color, const std::string& sprite = "Panel");
    Text* Label(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                float fontSize, const std::string& text, Color color = Color(1));
    Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, Color color,
                       const std::string& caption, std::function<void()> onClick);
    void ShowDeath(int electroToLose);
    void OnShieldTap();
    void Exit();
    void SetPaused(bool on);

    bool _built = false;
    Ref<GameObject> _canvas, _hud, _pauseWindow, _deathWindow, _resultWindow, _loadView, _advert, _notice;
    Ref<Text> _lifesText, _crystalsText, _electroText, _shieldText, _rateText, _noticeText, _fpsText, _deathInfo,
        _resultInfo, _advertText, _upgradeText;
    Ref<Button> _continueButton;
    std::vector<Ref<Image>> _stars;
    std::vector<std::function<void()>> _exitActions;
    std::function<int()> _shieldRequest;
    float _shieldSeconds = 0;
    float _lastShieldTap = -10;
    float _shieldLeft = 0, _rateLeft = 0, _noticeLeft = 0;
    std::string _notificationText;
    bool _continueUsed = false;
    bool _continuePending = false;
    bool _continueNow = false;
    bool _paused = false;
    std::unique_ptr<InterstitialAd> _continueAd;
    PlayerData* _player = nullptr;
    ActionToken _usualToken = 0, _electroToken = 0;
    bool _showFps = false;
    float _fpsAccum = 0;
    int _fpsFrames = 0;
};

}  // namespace rs
