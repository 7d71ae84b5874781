#pragma once
// The menu's standing panel: the selected hero's abilities with bars, kills, the level or the
// best distance, and two sliding windows: achievements and daily quests (with collect buttons)
// and the levels list (with replay). Built once per menu start; the controller places the panel.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/HeroData.h"
#include "game/level/SoundList.h"
#include "game/ui/common/DailyQuestItem.h"
#include "game/ui/menu/AchieveItem.h"
#include "game/ui/menu/LevelView.h"

#include <memory>
#include <vector>

namespace rs {

class StartUI_2 : public Component {
    RS_COMPONENT(StartUI_2)
public:
    enum class StatsWindowAnimation { First = 0, Second = 1, Third = 2 };
    static constexpr int LEVEL_ROWS = 15;  // rows when no build list is loaded

    // Hero stats.
    Ref<Text> _textCountLifes, _textDamage, _textShieldTime, _textRate;
    Ref<Slider> _lifesSlider, _damageSlider, _shieldSlider, _rateSlider;
    // Panel placement.
    Ref<GameObject> _statsWindow, _secondYPosition, _thirdYPosition;
    int _firstYposiiton = 0;
    Ref<GameObject> _killsVisualWindow, _killsVisualSecondPostion;
    glm::vec3 _killsVisualStartPosition{0};
    Ref<GameObject> _levelVisualWindow, _secondLevelPosition;
    glm::vec3 _startLevelVisPosition{0}, _startHeaderPosition{0};
    // Kills.
    Ref<Text> _killsCount;
    // Badges.
    Ref<GameObject> _achieveCount;
    Ref<Text> _textAchieveCount;
    Ref<GameObject> _blinkAchieves, _achieveCountDailly;
    Ref<Text> _textAchieveCountDaily;
    // Achievements window.
    Ref<Button> _achivementsWindowButton, _achivementHide, _achieveShowListBtn, _dailyAchieveShowListBtn;
    Ref<Image> _achieveBackgroundIm, _dailyAchieveBackgroundIm;
    Ref<Text> _achieveButtonTxt, _dailyAchieveButtonTxt;
    Ref<GameObject> _achivementWindow, _finishPosition, _achievesContent;
    Ref<GameObject> _itemTemplate, _dailyAchieveTemplate;
    glm::vec3 _startPosition{0};
    // Rows.
    std::vector<Ref<AchieveItem>> _achieveItems;
    std::vector<Ref<DailyQuestItem>> _dailyAchieveItems;
    // Level and score.
    Ref<Text> _currentLv, _previousLv, _nextLv;
    Ref<GameObject> _scoreVisualWindow;
    Ref<Text> _scoreValue, _modeText;
    // Levels list.
    Ref<Text> _rank;
    Ref<Button> _listLevelsShow, _listLevelsHide;
    Ref<GameObject> _listLevelsContent, _listLevelsWindow, _levelItemTemplate, _noAwailableItem;
    // Sound.
    Ref<AudioSource> _audio;
    Ref<SoundList> _soundList;
    // Counters.
    int countForGet = 0;
    int countForGetDaily = 0;

    static void Reflect(TypeBuilder<StartUI_2>& t);

    void Start() override;
    void OnDestroy() override;

    void SetScore(int score);
    void UpdateUI(const HeroData& currentHero, const HeroData& lastHero, int killsCount);
    void PlayStatsWindowAnimation(StatsWindowAnimation type);
    void SetActiveScorelWindow(bool isActive, bool withAnimation);

    std::vector<LevelView*> LevelRows() const;

private:
    void BuildAchievementsWindow();
    void BuildLevelsList();
    void ShowTab(bool achievements);
    void SlideIn(GameObject& window);
    void SlideOut(GameObject& window);
    void UpdateAchieveBadge();
    void UpdateDailyBadge();
    void ShowBadges();
    void PlayButtonSound();
    Routine DeactivateLater(Ref<GameObject> go, float seconds);

    struct Subscription {
        std::weak_ptr<AchieveItemData> achieve;
        std::weak_ptr<DailyQuestItemData> quest;
        ActionToken token;
    };
    std::vector<Subscription> _subscriptions;
    std::vector<Ref<LevelView>> _levelRows;
    Color _tabOn{1}, _tabOff{1};
};

}  // namespace rs
