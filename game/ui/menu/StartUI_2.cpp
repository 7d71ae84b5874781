/*
 * Fills and runs the menu's standing panel. Start saves the resting positions of its windows,
 * builds the achievement, quest and level rows from stored data, and wires the buttons. After
 * that, outside calls feed it hero stats, kills and score, and move its parts between the saved
 * positions and marker objects. Collecting a reward fires an action on the data item, which lowers
 * a counter kept here and refreshes the badges. Those actions belong to data that can outlive the
 * panel, so OnDestroy has to detach them.
 */
#include "game/ui/menu/StartUI_2.h"

#include "engine/anim/Tween.h"
#include "engine/io/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/ui/menu/MenuLayout.h"
#include "game/ui/menu/MenuText.h"

#include <algorithm>

namespace rs {

RS_REGISTER(StartUI_2)

void StartUI_2::Reflect(TypeBuilder<StartUI_2>& t) {
    // Methods below dereference many of these refs without a null check, so a new ref used that
    // way belongs among the Required ones. _rank alone is a plain Field.
    t.Required(RS_FIELD(_textCountLifes))
        .Required(RS_FIELD(_textDamage))
        .Required(RS_FIELD(_textShieldTime))
        .Required(RS_FIELD(_textRate))
        .Required(RS_FIELD(_lifesSlider))
        .Required(RS_FIELD(_damageSlider))
        .Required(RS_FIELD(_shieldSlider))
        .Required(RS_FIELD(_rateSlider))
        .Required(RS_FIELD(_statsWindow))
        .Required(RS_FIELD(_secondYPosition))
        .Required(RS_FIELD(_thirdYPosition))
        .Required(RS_FIELD(_killsVisualWindow))
        .Required(RS_FIELD(_killsVisualSecondPostion))
        .Required(RS_FIELD(_levelVisualWindow))
        .Required(RS_FIELD(_secondLevelPosition))
        .Required(RS_FIELD(_killsCount))
        .Required(RS_FIELD(_achieveCount))
        .Required(RS_FIELD(_textAchieveCount))
        .Required(RS_FIELD(_blinkAchieves))
        .Required(RS_FIELD(_achieveCountDailly))
        .Required(RS_FIELD(_textAchieveCountDaily))
        .Required(RS_FIELD(_achivementsWindowButton))
        .Required(RS_FIELD(_achivementHide))
        .Required(RS_FIELD(_achieveShowListBtn))
        .Required(RS_FIELD(_dailyAchieveShowListBtn))
        .Required(RS_FIELD(_achieveBackgroundIm))
        .Required(RS_FIELD(_dailyAchieveBackgroundIm))
        .Required(RS_FIELD(_achieveButtonTxt))
        .Required(RS_FIELD(_dailyAchieveButtonTxt))
        .Required(RS_FIELD(_achivementWindow))
        .Required(RS_FIELD(_finishPosition))
        .Required(RS_FIELD(_achievesContent))
        .Required(RS_FIELD(_itemTemplate))
        .Required(RS_FIELD(_dailyAchieveTemplate))
        .Required(RS_FIELD(_currentLv))
        .Required(RS_FIELD(_previousLv))
        .Required(RS_FIELD(_nextLv))
        .Required(RS_FIELD(_scoreVisualWindow))
        .Required(RS_FIELD(_scoreValue))
        .Required(RS_FIELD(_modeText))
        .Field(RS_FIELD(_rank))
        .Required(RS_FIELD(_listLevelsShow))
        .Required(RS_FIELD(_listLevelsHide))
        .Required(RS_FIELD(_listLevelsContent))
        .Required(RS_FIELD(_listLevelsWindow))
        .Required(RS_FIELD(_levelItemTemplate))
        .Required(RS_FIELD(_noAwailableItem))
        .Required(RS_FIELD(_audio))
        .Required(RS_FIELD(_soundList));
}

namespace {

// The window's labels are required fields.
void SetText(Text& t, std::string s) { t.text = std::move(s); }
// A missing marker yields the origin instead of a crash, so a window sent to it would slide to (0,
// 0, 0).
glm::vec3 PositionOf(const Ref<GameObject>& g) { return g ? g->transform().position() : glm::vec3(0); }
// Turns a stat into the fraction its slider takes: 30 of 120 gives 0.25. A maximum of zero gives
// an empty bar rather than a division by zero. The result is not clamped.
float Bar(float v, float max) { return max > 0 ? v / max : 0.f; }

// The list content's parent scrolls it: show the top of the list.
void ScrollToTop(GameObject& content) {
    // The search begins at the content's parent and stops at the nearest ScrollRect above it. With
    // no parent or no ScrollRect, nothing happens.
    if (Transform* p = content.transform().parent())
        for (Transform* t = p; t; t = t->parent())
            if (auto* s = t->gameObject().GetComponent<ScrollRect>()) {
                s->SetVerticalNormalizedPosition(1);
                return;
            }
}

}  // namespace

// Must run before the animation methods: they move windows to positions saved here, which are zero
// until then.
void StartUI_2::Start() {
    // Comes before any position is read, because the values read below become the targets of later
    // moves.
    menu::LayoutNow();

    _startHeaderPosition = _levelVisualWindow->transform().position();
    // Saved before the next line moves the window away. SlideIn uses this one position for both
    // the achievements window and the levels list.
    _startPosition = _achivementWindow->transform().position();
    _achivementWindow->transform().setPosition(PositionOf(_finishPosition));
    _achivementWindow->SetActive(false);

    BuildAchievementsWindow();
    BuildLevelsList();

    // Stored as an int, so the fraction is dropped: a height of 412.7 is kept as 412.
    _firstYposiiton = int(_statsWindow->transform().position().y);

    // All three labels are written whatever the level is; visibility is decided separately below.
    // At level 10 of 10 the next label reads LV-11 but stays hidden.
    int level = Serializator::DeSerializeData(DataName::CurrentLevel);
    SetText(*_currentLv, "LV-" + std::to_string(level));
    SetText(*_previousLv, "LV-" + std::to_string(level - 1));
    SetText(*_nextLv, "LV-" + std::to_string(level + 1));
    // Only levels that exist: no "LV-0" before the first, nothing past the last story level.
    _previousLv->gameObject().SetActive(level > 1);
    _nextLv->gameObject().SetActive(level + 1 <= SceneManager::StoryCount());

    // Resting places that the First animation returns these two windows to, so they must be read
    // before anything moves them.
    _startLevelVisPosition = _levelVisualWindow->transform().position();
    _killsVisualStartPosition = _killsVisualWindow->transform().position();
}

void StartUI_2::PlayButtonSound() {
    if (auto clip = SoundList::Clip(_soundList->Button)) _audio->PlayOneShot(clip);
}

// The Ref is taken by value so the suspended routine holds its own copy. It is resolved only after
// the wait, since the object may have been destroyed meanwhile.
Routine StartUI_2::DeactivateLater(Ref<GameObject> go, float seconds) {
    co_await WaitSeconds{seconds};
    if (GameObject* g = go.get()) g->SetActive(false);
}

void StartUI_2::SlideIn(GameObject& window) {
    window.SetActive(true);
    Tween::Move(window.transform(), _startPosition, 0.3f);
}

// The delay equals the length of the move, so the window stays visible until it arrives. Change
// both numbers together.
void StartUI_2::SlideOut(GameObject& window) {
    Tween::Move(window.transform(), PositionOf(_finishPosition), 0.5f);
    StartRoutine(DeactivateLater(&window, 0.5f));
}

// Both kinds of row share one content object, so a tab is just a matter of which rows are active.
// Rows that no longer exist are skipped.
void StartUI_2::ShowTab(bool achievements) {
    for (auto& r : _achieveItems)
        if (auto* row = r.get()) row->gameObject().SetActive(achievements);
    for (auto& r : _dailyAchieveItems)
        if (auto* row = r.get()) row->gameObject().SetActive(!achievements);
    // The chosen tab takes the highlighted backing; choosing it again changes nothing.
    Image& chosen = *(achievements ? _achieveBackgroundIm : _dailyAchieveBackgroundIm);
    Image& other = *(achievements ? _dailyAchieveBackgroundIm : _achieveBackgroundIm);
    if (chosen.color != _tabOn) {
        chosen.color = _tabOn;
        other.color = _tabOff;
    }
    (achievements ? _achieveButtonTxt : _dailyAchieveButtonTxt)->color = Color(1, 1, 1, 1);
    (achievements ? _dailyAchieveButtonTxt : _achieveButtonTxt)->color = Color(0, 0, 0, 1);
}

// Meant to run once per panel: a second run would add rows and handlers again and count the same
// rewards twice.
void StartUI_2::BuildAchievementsWindow() {
    // The achievements tab is shown first: its backing is the highlighted one.
    _tabOn = _achieveBackgroundIm->color;
    // The two colours come from the scene's initial look, so they must be read before ShowTab
    // first swaps them.
    _tabOff = _dailyAchieveBackgroundIm->color;
    _achieveShowListBtn->onClick += [this] { ShowTab(true); };
    _dailyAchieveShowListBtn->onClick += [this] { ShowTab(false); };
    _achivementsWindowButton->onClick += [this] {
        SlideIn(*_achivementWindow);
        PlayButtonSound();
    };
    _achivementHide->onClick += [this] {
        SlideOut(*_achivementWindow);
        PlayButtonSound();
    };

    auto& achieves = Serializator::AchievementItemsInitData();
    // Reorders the store's own list, not a copy. Finished items move to the front and each group
    // keeps its order: open A, done B, null, done C becomes B, C, A, null.
    std::stable_partition(achieves.begin(), achieves.end(), [](const auto& a) { return a && a->Done(); });

    GameObject* content = _achievesContent.get();
    for (auto& quest : PlayerData::GetPlayerData().DailyQuestsItemDatas()) {
        if (!quest) continue;
        GameObject* row = Instantiate(*_dailyAchieveTemplate, &content->transform());
        row->transform().setLocalScale(glm::vec3(1));
        auto* item = row->GetComponent<DailyQuestItem>();
        if (!item) continue;
        item->SetData(quest);
        _dailyAchieveItems.push_back(item);
        // Daily rows start hidden because the achievements tab is the one shown first; ShowTab
        // reveals them.
        row->SetActive(false);
        // A quest counts towards the badge only when both of its parts are done and its gift is
        // not yet taken.
        if (quest->Done() && quest->Done2() && !quest->GiftGeted()) ++countForGetDaily;
        // Each quest gets two handlers, one for the badge and one that saves the player data. Both
        // tokens are kept so that OnDestroy can remove them.
        _subscriptions.push_back({{}, quest, quest->GetAction += [this] { UpdateDailyBadge(); }});
        _subscriptions.push_back({{}, quest, quest->GetAction += [] { PlayerData::GetPlayerData().SaveData(); }});
    }
    _achieveCountDailly->SetActive(countForGetDaily > 0);
    if (countForGetDaily > 0) SetText(*_textAchieveCountDaily, std::to_string(countForGetDaily));

    for (auto& a : achieves) {
        // An achievement whose gift was already taken gets no row, whereas a daily quest keeps its
        // row either way.
        if (!a || a->GiftGeted()) continue;
        GameObject* row = Instantiate(*_itemTemplate, &content->transform());
        row->transform().setLocalScale(glm::vec3(1));
        auto* item = row->GetComponent<AchieveItem>();
        if (!item) continue;
        item->SetData(a);
        _achieveItems.push_back(item);
        if (a->Done()) ++countForGet;
        _subscriptions.push_back({a, {}, a->GetAction += [this] { UpdateAchieveBadge(); }});
    }

    // Either counter alone is enough to light the shared badge and the blinking object.
    bool any = countForGet + countForGetDaily > 0;
    _achieveCount->SetActive(any);
    _blinkAchieves->SetActive(any);
    if (countForGet > 0) SetText(*_textAchieveCount, std::to_string(countForGet + countForGetDaily));

    if (content) ScrollToTop(*content);
}

void StartUI_2::ShowBadges() {
    bool any = countForGet + countForGetDaily > 0;
    _achieveCount->SetActive(any);
    _blinkAchieves->SetActive(any);
    SetText(*_textAchieveCount, std::to_string(countForGet));
}

// The counter has to drop before ShowBadges reads it, or the badge would still include the reward
// just collected.
void StartUI_2::UpdateAchieveBadge() {
    --countForGet;
    ShowBadges();
}

void StartUI_2::UpdateDailyBadge() {
    --countForGetDaily;
    _achieveCountDailly->SetActive(countForGetDaily > 0);
    if (countForGetDaily > 0) SetText(*_textAchieveCountDaily, std::to_string(countForGetDaily));
    ShowBadges();
}

void StartUI_2::BuildLevelsList() {
    // Parked at the same off-position that SlideOut uses, so the first SlideIn starts from there.
    _listLevelsWindow->transform().setPosition(PositionOf(_finishPosition));
    _listLevelsShow->onClick += [this] {
        SlideIn(*_listLevelsWindow);
        PlayButtonSound();
    };
    _listLevelsHide->onClick += [this] {
        SlideOut(*_listLevelsWindow);
        PlayButtonSound();
    };

    GameObject* content = _listLevelsContent.get();
    // Detached while the rows are added and attached again after the loop, so that it joins the
    // content after them.
    _noAwailableItem->transform().SetParent(nullptr, false);
    // The store reads the records at its start, whichever scene uses it first; reading the file again
    // here would report a missing or damaged file a second time.
    const auto& records = Serializator::LevelsData();
    // One row per story level of the build list (and any record beyond it), so the list grows
    // with the game; without a build list, the fixed count.
    int rows = SceneManager::StoryCount() > 0 ? std::max(SceneManager::StoryCount(), int(records.size())) : LEVEL_ROWS;
    for (int i = 0; i < rows; ++i) {
        GameObject* row = Instantiate(*_levelItemTemplate, &content->transform());
        row->transform().setLocalScale(glm::vec3(1));
        auto* view = row->GetComponent<LevelView>();
        if (!view) continue;
        // Levels without a stored record get a fresh one numbered from one. With 20 levels and 5
        // records, indexes 0 to 4 use the records and index 5 gets LevelData(6).
        view->SetData(std::size_t(i) < records.size() ? records[std::size_t(i)] : LevelData(i + 1));
        _levelRows.push_back(view);
    }
    _noAwailableItem->transform().SetParent(&content->transform(), false);
    ScrollToTop(*content);
}

// Rows destroyed since the build are left out. The pointers do not own the rows, so ask again
// rather than keep them.
std::vector<LevelView*> StartUI_2::LevelRows() const {
    std::vector<LevelView*> out;
    for (auto& r : _levelRows)
        if (auto* v = r.get()) out.push_back(v);
    return out;
}

// The badge handlers capture this panel, so one left attached would call into a destroyed object.
// The weak pointers let data that is already gone be skipped; each entry fills just one of the
// two.
void StartUI_2::OnDestroy() {
    for (auto& s : _subscriptions) {
        if (auto a = s.achieve.lock()) a->GetAction -= s.token;
        if (auto q = s.quest.lock()) q->GetAction -= s.token;
    }
    _subscriptions.clear();
}

void StartUI_2::SetScore(int score) { SetText(*_scoreValue, std::to_string(score) + "m"); }

void StartUI_2::UpdateUI(const HeroData& currentHero, const HeroData&, int killsCount) {
    SetText(*_textCountLifes, std::to_string(currentHero.LifesCount()));
    SetText(*_textDamage, std::to_string(currentHero.DamageCount()));
    SetText(*_textShieldTime, std::to_string(currentHero.ShieldTimeCount()));
    SetText(*_textRate, menu::ValueText(currentHero.RateCount()));
    // Sliders are given a share of the hero's maximum, not the raw value, so a change of maximum
    // moves the bar even when the stat stays the same.
    _lifesSlider->SetValue(Bar(float(currentHero.LifesCount()), float(currentHero.MaxLifesCount())));
    _damageSlider->SetValue(Bar(float(currentHero.DamageCount()), float(currentHero.MaxDamageCount())));
    _shieldSlider->SetValue(Bar(float(currentHero.ShieldTimeCount()), float(currentHero.MaxShieldTime())));
    _rateSlider->SetValue(Bar(currentHero.RateCount(), currentHero.MaxRateValue()));
    SetText(*_killsCount, std::to_string(killsCount));
}

// First and Second also move the kills and level windows, while Third changes only the panel's
// height and leaves those two where they are.
void StartUI_2::PlayStatsWindowAnimation(StatsWindowAnimation type) {
    float height = 0;
    switch (type) {
        case StatsWindowAnimation::First:
            height = float(_firstYposiiton);
            Tween::Move(_killsVisualWindow->transform(), _killsVisualStartPosition, 0.5f);
            Tween::Move(_levelVisualWindow->transform(), _startLevelVisPosition, 0.5f);
            break;
        case StatsWindowAnimation::Second:
            height = PositionOf(_secondYPosition).y;
            Tween::Move(_killsVisualWindow->transform(), PositionOf(_killsVisualSecondPostion), 0.5f);
            Tween::Move(_levelVisualWindow->transform(), PositionOf(_secondLevelPosition), 0.5f);
            break;
        case StatsWindowAnimation::Third: height = PositionOf(_thirdYPosition).y; break;
    }
    // Only the height is chosen by the type: x stays as it is now and z is set to 0.
    Tween::Move(_statsWindow->transform(), {_statsWindow->transform().position().x, height, 0}, 0.5f);
}

// The score and level windows swap places: true shows the score, false the level. Without
// animation they are only switched on or off and their positions are left alone.
void StartUI_2::SetActiveScorelWindow(bool isActive, bool withAnimation) {
    SetText(*_modeText, isActive ? "Story" : "Survival");
    if (!withAnimation) {
        _scoreVisualWindow->SetActive(isActive);
        _levelVisualWindow->SetActive(!isActive);
        return;
    }
    GameObject* show = (isActive ? _scoreVisualWindow : _levelVisualWindow).get();
    GameObject* hide = (isActive ? _levelVisualWindow : _scoreVisualWindow).get();
    if (show) {
        // The incoming window jumps to the side marker before it is activated, then slides to the
        // header position saved in Start. The outgoing one leaves to the same marker and is
        // switched off when its 0.5 second move ends.
        show->transform().setPosition(PositionOf(_secondLevelPosition));
        show->SetActive(true);
        Tween::Move(show->transform(), _startHeaderPosition, 0.3f);
    }
    if (hide) {
        Tween::Move(hide->transform(), PositionOf(_secondLevelPosition), 0.5f);
        StartRoutine(DeactivateLater(hide, 0.5f));
    }
}

}  // namespace rs
