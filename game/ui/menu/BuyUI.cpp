/*
 * Shows the shop controls that suit one hero and passes clicks on to callbacks supplied from
 * outside. SetActive switches the whole bar, while UpdateUI narrows it to one hero's state, so
 * UpdateUI has to come after SetActive(true) or select and buy would show together.
 */
#include "game/ui/menu/BuyUI.h"

#include <cassert>

namespace rs {

RS_REGISTER(BuyUI)

void BuyUI::Reflect(TypeBuilder<BuyUI>& t) {
    t.Required(RS_FIELD(_nextHeroButton))
        .Required(RS_FIELD(_previousHeroButton))
        .Required(RS_FIELD(_selectButton))
        .Required(RS_FIELD(_buyButton))
        .Required(RS_FIELD(_upgradeButton))
        .Required(RS_FIELD(_back))
        .Required(RS_FIELD(_pricePlace))
        .Required(RS_FIELD(_price))
        .Required(RS_FIELD(_skinButtons))
        .Required(RS_FIELD(_buttonSource));
}

void BuyUI::Start() {
    AddActionBack([this] { SetActive(false); });
    for (const Ref<Button>* r : {&_nextHeroButton, &_previousHeroButton, &_selectButton, &_buyButton, &_upgradeButton, &_back})
        if (Button* b = r->get())
            b->onClick += [this] {
                // Added beside the action callbacks, so the sound does not depend on whether an
                // action was set. The skin buttons are not in this list.
                _buttonSource->Play();
            };
}

void BuyUI::SetActive(bool isActive) {
    for (const Ref<Button>* r : {&_nextHeroButton, &_previousHeroButton, &_selectButton, &_buyButton, &_upgradeButton, &_back})
        if (Button* b = r->get()) b->gameObject().SetActive(isActive);
    _pricePlace->SetActive(isActive);
}

void BuyUI::UpdateUI(const HeroData& data) {
    // An unbought hero offers only buy; a bought one offers upgrade, plus select unless it is
    // already the selected one.
    _selectButton->gameObject().SetActive(data.IsBuy && !data.IsSelect);
    _upgradeButton->gameObject().SetActive(data.IsBuy);
    _buyButton->gameObject().SetActive(!data.IsBuy);
    _price->text = data.IsBuy ? (data.IsSelect ? "Selected" : "Available") : std::to_string(data.Price);
}

void BuyUI::AddTo(Button& button, Callback action) {
    button.onClick += [action = std::move(action)] {
        // Calling an empty std::function throws, so an empty callback is skipped.
        if (action) action();
    };
}

void BuyUI::SetSkinButtonAction(int indexButton, Callback action) {
    assert(indexButton >= 0 && std::size_t(indexButton) < _skinButtons.size());
    if (indexButton < 0 || std::size_t(indexButton) >= _skinButtons.size()) return;
    AddTo(*_skinButtons[std::size_t(indexButton)], std::move(action));
}

}  // namespace rs
