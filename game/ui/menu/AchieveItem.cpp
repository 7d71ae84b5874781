/*
 * Fills one achievement row from its data and PlayerData's running total, then lets the player
 * collect the crystals once the goal is done. The row keeps the data so that the click handler can
 * look at it again later.
 */
#include "game/ui/menu/AchieveItem.h"

#include "game/data/PlayerData.h"
#include "game/ui/common/ProgressText.h"
#include "game/ui/common/RowFields.h"

namespace rs {

using namespace rows;

RS_REGISTER(AchieveItem)

void AchieveItem::SetData(std::shared_ptr<AchieveItemData> data) {
    _data = std::move(data);
    if (!_data) return;
    AchieveItemData& d = *_data;
    SetText(*_header, d.Header());
    SetText(*_description, d.Subscription());
    int p = PlayerData::GetPlayerData().TotalOf(d.Type());
    bool done = d.Done();
    // A finished goal shows its own count instead of the total: with 10 asked and 14 reached, the
    // text gets 10 and 10.
    SetText(*_target, ProgressText(done ? d.Count() : p, d.Count()));
    SetBar(*_slider, Ratio(p, d.Count()));
    SetText(*_giftCrystals, std::to_string(d.GiftCrystalsCount()));
    _get->gameObject().SetActive(done && !d.GiftGeted());
    if (done)
        _get->onClick += [this] {
            _get->gameObject().SetActive(false);
            // One reward per achievement, even if a second tap lands before the button hides.
            if (_data && !_data->GiftGeted()) _data->GetCrystals();
            _doneVisual->SetActive(true);
        };
    _doneVisual->SetActive(d.GiftGeted());
}

}  // namespace rs
