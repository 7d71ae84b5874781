#pragma once
// LevelUI: what the level controller needs of its heads-up display, death board, result window,
// loading view and notification banner. The level's interface (UI) implements it.
#include "game/level/INotifible.h"

#include <functional>
#include <string>

namespace rs {

class HeroDestroyer;
class PlayerData;
class LevelData;

class LevelUI : public INotifible {
public:
    // HUD.
    virtual void SetHeroDestroyer(HeroDestroyer& destroyer) = 0;
    virtual void SetUpdateDataUsualCrystal(PlayerData& playerData) = 0;
    // `shieldRequest` answers a double tap on the shield control: 0 already on, 1 no crystal,
    // -1 raised (then the UI shows `shieldSeconds` of shield time and effect).
    virtual void SetShieldModeEvent(std::function<int()> shieldRequest, float shieldSeconds) = 0;
    virtual void ShowFps(bool show) = 0;
    virtual void ShowShieldTime(float seconds) = 0;
    virtual void ShowShieldEffect(float seconds) = 0;
    virtual void Show2XTime(int seconds) = 0;
    virtual void ShowUpgradeAbility() = 0;
    // Windows.
    virtual void AddActionExit(std::function<void()> callback) = 0;  // run by exit before LoadMainMenu
    virtual void ShowFinalWindow(const LevelData& record) = 0;
    virtual void ShowLoadView() = 0;
    // The window open now, for the run summary: "pause", "death", "result", "loading" or "".
    virtual std::string OpenWindow() const = 0;
};

}  // namespace rs
