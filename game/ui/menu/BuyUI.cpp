#include "game/ui/menu/BuyUI.h"

#include <cassert>

namespace rs {

RS_REGISTER(BuyUI)

void BuyUI::Reflect(TypeBuilder<BuyUI>& t) {
    t.Field(RS_FIELD(_nextHeroButton))
        .Field(RS_FIELD(_previousHeroButton))
        .Field(RS_FIELD(_selectButton))
        .Field(RS_FIELD(_buyButton))
        .Field(RS_FIELD(_upgradeButton))
        .Field(RS_FIELD(_back))
        .Field(RS_FIELD(_pricePlace))
        .Field(RS_FIELD(_price))
        .Field(RS_FIELD(_skinButtons))
        .Field(RS_FIELD(_buttonSource));
}

void BuyUI::Start() {
    AddActionBack([this] { SetActive(false); });
    for (const Ref<Button>* r : {&_nextHeroButton, &_previousHeroButton, &_selectButton, &_buyButton, &_upgradeButton, &_back})
        if (Button* b = r->get())
            b->onClick += [this] {
                if (auto* s = _buttonSource.get()) s->Play();
            };
}

void BuyUI::SetActive(bool isActive) {
    for (const Ref<Button>* r : {&_nextHeroButton, &_previousHeroButton, &_selectButton, &_buyButton, &_upgradeButton, &_back})
        if (Button* b = r->get()) b->gameObject().SetActive(isActive);
    if (auto* p = _pricePlace.get()) p->SetActive(isActive);
}

void BuyUI::UpdateUI(const HeroData& data) {
    if (Button* b = _selectButton.get()) b->gameObject().SetActive(data.IsBuy && !data.IsSelect);
    if (Button* b = _upgradeButton.get()) b->gameObject().SetActive(data.IsBuy);
    if (Button* b = _buyButton.get()) b->gameObject().SetActive(!data.IsBuy);
    if (Text* p = _price.get())
        p->text = data.IsBuy ? (data.IsSelect ? "Selected" : "Available") : std::to_string(data.Price);
}

void BuyUI::AddTo(const Ref<Button>& button, Callback action) {
    if (Button* b = button.get())
        b->onClick += [action = std::move(action)] {
            if (action) action();
        };
}

void BuyUI::SetSkinButtonAction(int indexButton, Callback action) {
    assert(indexButton >= 0 && std::size_t(indexButton) < _skinButtons.size());
    if (indexButton < 0 || std::size_t(indexButton) >= _skinButtons.size()) return;
    AddTo(_skinButtons[std::size_t(indexButton)], std::move(action));
}

}  // namespace rs
