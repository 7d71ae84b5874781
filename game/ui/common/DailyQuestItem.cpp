/*
 * Fills a row for a quest with two goals and hands out its crystals. SetData copies texts, bars
 * and button state from the quest data and the player's daily counters, so the row is a snapshot
 * until the next call.
 */
#include "game/ui/common/DailyQuestItem.h"

#include "game/data/PlayerData.h"
#include "game/ui/common/ProgressText.h"
#include "game/ui/common/RowFields.h"

namespace rs {

using namespace rows;

RS_REGISTER(DailyQuestItem)

void DailyQuestItem::SetData(std::shared_ptr<DailyQuestItemData> data) {
    _data = std::move(data);
    if (!_data) return;
    DailyQuestItemData& d = *_data;
    SetText(*_header, d.Header());
    SetText(*_giftCrystals, std::to_string(d.GiftCrystalsCount()));
    // The reward needs both goals: one finished goal alone keeps the button hidden.
    bool ready = d.Done() && d.Done2();
    _get->gameObject().SetActive(ready && !d.GiftGeted());
    _get->onClick += [this] {
        _get->gameObject().SetActive(false);
        // Checked again at press time, because the state may have changed since the row was
        // filled.
        if (_data && !_data->GiftGeted() && _data->Done() && _data->Done2()) _data->GetCrystals();
        _doneVisual->SetActive(true);
    };
    _doneVisual->SetActive(d.GiftGeted());
    PlayerData& p = PlayerData::GetPlayerData();
    int today = p.DailyOf(d.Type()), today2 = p.DailyOf(d.Type2());
    SetText(*_description, d.Description());
    SetText(*_target, ProgressText(today, d.Count()));
    SetBar(*_slider, Ratio(today, d.Count()));
    SetText(*_description2, d.Description2());
    SetText(*_target2, ProgressText(today2, d.Count2()));
    SetBar(*_slider2, Ratio(today2, d.Count2()));
}

}  // namespace rs
