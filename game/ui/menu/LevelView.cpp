/*
 * Fills one level row from a LevelData record, choosing between the placeholder and the full
 * statistics. The replay button loads the scene whose index is the level's index.
 */
#include "game/ui/menu/LevelView.h"

#include "engine/io/SceneManager.h"
#include "game/ui/common/RowFields.h"

namespace rs {

using namespace rows;

RS_REGISTER(LevelView)

void LevelView::SetData(const LevelData& data) {
    _levelIndex = data.LevelIndex();
    SetText(*_levelHeader, "LEVEL_" + std::to_string(data.LevelIndex()));
    _mainInfo->SetActive(!data.NoData());
    _noData->SetActive(data.NoData());
    if (data.NoData()) {
        _replay->gameObject().SetActive(false);
        _bonusLVText->SetActive(false);
        // Without a record, the statistics widgets and the button's listener are left untouched.
        return;
    }
    _replay->gameObject().SetActive(!data.IsBonusLevel());
    int index = data.LevelIndex();
    // The index is copied into the handler because data is a reference that may be gone by the
    // time of the click.
    _replay->onClick += [index] { SceneManager::LoadScene(index); };
    _bonusLVText->SetActive(data.IsBonusLevel());
    SetText(*_kills, data.KillsInfo());
    SetText(*_lifes, data.LifesInfo());
    SetBar(*_killsSlider, data.KillsCompleteValue());
    SetBar(*_lifesSlider, data.LifesCompleteValue());
    int stars = data.CountStar();
    _secondStar->SetActive(stars >= 2);
    _thirdStar->SetActive(stars >= 3);
    if (stars >= 3) _replayBlinkAniamiton->SetActive(false);
}

}  // namespace rs
