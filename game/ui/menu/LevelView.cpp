#include "game/ui/menu/LevelView.h"

#include "engine/io/SceneManager.h"
#include "game/ui/common/RowFields.h"

namespace rs {

using namespace rows;

RS_REGISTER(LevelView)

void LevelView::SetData(const LevelData& data) {
    _levelIndex = data.LevelIndex();
    SetText(_levelHeader, "LEVEL_" + std::to_string(data.LevelIndex()));
    Show(_mainInfo, !data.NoData());
    Show(_noData, data.NoData());
    if (data.NoData()) {
        _replay->gameObject().SetActive(false);
        Show(_bonusLVText, false);
        return;
    }
    _replay->gameObject().SetActive(!data.IsBonusLevel());
    int index = data.LevelIndex();
    _replay->onClick += [index] { SceneManager::LoadScene(index); };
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
