#pragma once
// The hero shop's buttons and price label. Passive: the menu controller pages the roster, buys
// and selects; this view shows the buttons that apply to one hero and plays the click sound.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/HeroData.h"

#include <functional>
#include <vector>

namespace rs {

class BuyUI : public Component {
    RS_COMPONENT(BuyUI)
public:
    using Callback = std::function<void()>;

    Ref<Button> _nextHeroButton;
    Ref<Button> _previousHeroButton;
    Ref<Button> _selectButton;
    Ref<Button> _buyButton;
    Ref<Button> _upgradeButton;
    Ref<Button> _back;
    Ref<GameObject> _pricePlace;
    Ref<Text> _price;
    std::vector<Ref<Button>> _skinButtons;
    Ref<AudioSource> _buttonSource;

    static void Reflect(TypeBuilder<BuyUI>& t);

    void Start() override;

    void SetActive(bool isActive);
    void UpdateUI(const HeroData& data);

    void AddActionNext(Callback a) { AddTo(*_nextHeroButton, std::move(a)); }
    void AddActionPrevious(Callback a) { AddTo(*_previousHeroButton, std::move(a)); }
    void AddActionSelect(Callback a) { AddTo(*_selectButton, std::move(a)); }
    void AddActionBuy(Callback a) { AddTo(*_buyButton, std::move(a)); }
    void AddActionBack(Callback a) { AddTo(*_back, std::move(a)); }
    void AddActionUpgrade(Callback a) { AddTo(*_upgradeButton, std::move(a)); }
    // Expects an index within _skinButtons.
    void SetSkinButtonAction(int indexButton, Callback action);

private:
    static void AddTo(Button& button, Callback action);
};

}  // namespace rs
