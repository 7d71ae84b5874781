/*
 * Fills the achievement, daily quest and level rows from their data objects and PlayerData's
 * counters. The small helpers at the top skip widgets that are not bound, so a row with missing
 * parts still fills the rest. Reward rows hold on to their data, because the click handler checks
 * it again before paying out.
 */
#include "game/ui/menu/MenuRows.h"

#include "engine/io/SceneManager.h"
#include "game/data/PlayerData.h"
#include "game/ui/menu/MenuText.h"

#include <cmath>

namespace rs {

RS_REGISTER(AchieveItem)
RS_REGISTER(DailyQuestItem)
RS_REGISTER(LevelView)

namespace {

void SetText(const Ref<Text>& t, std::string s) {
    if (Text* x = t.get()) x->text = std::move(s);
}
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* x = g.get()) x->SetActive(on);
}
// Bars of a level without a requirement (0 kills asked) read full instead of NaN.
void SetBar(const Ref<Slider>& s, float v) {
    if (Slider* x = s.get()) x->SetValue(std::isfinite(v) ? v : 1.f);
}
// 3 of 10 gives 0.3. With nothing asked it avoids the division and gives 1 for a have of 0 or
// more. The result is not capped, so 14 of 10 gives 1.4.
float Ratio(int have, int want) { return want > 0 ? float(have) / float(want) : (have >= want ? 1.f : 0.f); }

}  // namespace

void AchieveItem::SetData(std::shared_ptr<AchieveItemData> data) {
    _data = std::move(data);
    if (!_data) return;
    AchieveItemData& d = *_data;
    SetText(_header, d.Header());
    SetText(_description, d.Subscription());
    int p = PlayerData::GetPlayerData().TotalOf(d.Type());
    bool done = d.Done();
    // Once done, the text shows the goal on both sides, so 14 of 10 reads as 10 of 10; the bar
    // still gets the raw ratio.
    SetText(_target, menu::ProgressText(done ? d.Count() : p, d.Count()));
    SetBar(_slider, Ratio(p, d.Count()));
    SetText(_giftCrystals, std::to_string(d.GiftCrystalsCount()));
    if (Button* g = _get.get()) {
        g->gameObject().SetActive(done && !d.GiftGeted());
        // The listener is attached only for a finished achievement, so an unfinished row needs
        // another SetData after the goal is met.
        if (done)
            g->onClick += [this] {
                if (Button* b = _get.get()) b->gameObject().SetActive(false);
                // One reward per achievement, even if a second tap lands before the button hides.
                if (_data && !_data->GiftGeted()) _data->GetCrystals();
                Show(_doneVisual, true);
            };
    }
    Show(_doneVisual, d.GiftGeted());
}

void DailyQuestItem::SetData(std::shared_ptr<DailyQuestItemData> data) {
    _data = std::move(data);
    if (!_data) return;
    DailyQuestItemData& d = *_data;
    SetText(_header, d.Header());
    SetText(_giftCrystals, std::to_string(d.GiftCrystalsCount()));
    // A daily quest has two tasks, and the reward needs both.
    bool ready = d.Done() && d.Done2();
    if (Button* g = _get.get()) {
        g->gameObject().SetActive(ready && !d.GiftGeted());
        g->onClick += [this] {
            if (Button* b = _get.get()) b->gameObject().SetActive(false);
            // Both tasks are tested again here, since this listener is attached whether or not the
            // quest was ready when the row was filled.
            if (_data && !_data->GiftGeted() && _data->Done() && _data->Done2()) _data->GetCrystals();
            Show(_doneVisual, true);
        };
    }
    Show(_doneVisual, d.GiftGeted());
    PlayerData& p = PlayerData::GetPlayerData();
    // Progress comes from the daily counters, not from the running totals that achievements use.
    int today = p.DailyOf(d.Type()), today2 = p.DailyOf(d.Type2());
    SetText(_description, d.Description());
    SetText(_target, menu::ProgressText(today, d.Count()));
    SetBar(_slider, Ratio(today, d.Count()));
    SetText(_description2, d.Description2());
    SetText(_target2, menu::ProgressText(today2, d.Count2()));
    SetBar(_slider2, Ratio(today2, d.Count2()));
}

void LevelView::SetData(const LevelData& data) {
    _levelIndex = data.LevelIndex();
    SetText(_levelHeader, "LEVEL_" + std::to_string(data.LevelIndex()));
    Show(_mainInfo, !data.NoData());
    Show(_noData, data.NoData());
    if (data.NoData()) {
        if (Button* r = _replay.get()) r->gameObject().SetActive(false);
        Show(_bonusLVText, false);
        // A level without a record stops here, before its replay listener is attached.
        return;
    }
    if (Button* r = _replay.get()) {
        r->gameObject().SetActive(!data.IsBonusLevel());
        // Copied so the handler does not hold on to data, a reference that may not outlive this
        // call.
        int index = data.LevelIndex();
        r->onClick += [index] { SceneManager::LoadScene(index); };
    }
    Show(_bonusLVText, data.IsBonusLevel());
    SetText(_kills, data.KillsInfo());
    SetText(_lifes, data.LifesInfo());
    SetBar(_killsSlider, data.KillsCompleteValue());
    SetBar(_lifesSlider, data.LifesCompleteValue());
    int stars = data.CountStar();
    Show(_secondStar, stars >= 2);
    Show(_thirdStar, stars >= 3);
    if (stars >= 3) Show(_replayBlinkAniamiton, false);
}

}  // namespace rs
