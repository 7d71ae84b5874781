#pragma once
// The upgrade screen: one ability of one hero at a time, as a row of level boxes, the price of the
// next level and a sentence about what it changes. Passive: the menu controller adds the actions
// behind the buttons and calls UpdateUI whenever the shown data changes.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/HeroData.h"
#include "game/ui/menu/UpgradeType.h"

#include <functional>
#include <vector>

namespace rs {

class UpgradeUI : public Component {
    RS_COMPONENT(UpgradeUI)
public:
    using Callback = std::function<void()>;
    static constexpr const char* FULL_TEXT = "Full";

    Ref<GameObject> _rootObj;
    Ref<Button> _backButton;
    Ref<Button> _upgradeButton;
    Ref<Button> _lifesSelectButton;
    Ref<Button> _damageSelectButton;
    Ref<Button> _rateSelectButton;
    Ref<Button> _shieldSelectButton;
    Ref<Text> _priceUpgrade;
    Color _selectButtonColor{0.55f, 0.36f, 0.96f, 1};
    Color _defalultButtonColor{0.62f, 0.64f, 0.7f, 1};
    std::vector<Ref<GameObject>> _viewBoxesUpdate;
    std::vector<Ref<GameObject>> _useViewBoxesUpdate;
    Ref<Text> _textUpgradeInformation;
    Ref<AudioSource> _buttonSource;

    static void Reflect(TypeBuilder<UpgradeUI>& t);

    void Start() override;

    void SetActive(bool isActive);
    void UpdateUI(const HeroData& data, UpgradeType type);

    void AddActionBack(Callback action) { AddTo(*_backButton, std::move(action)); }
    void AddActionUpgrade(Callback action);
    void AddActionLifesSelect(Callback action) { AddTo(*_lifesSelectButton, std::move(action)); }
    void AddActionDamageSelect(Callback action) { AddTo(*_damageSelectButton, std::move(action)); }
    void AddActionRateSelect(Callback action) { AddTo(*_rateSelectButton, std::move(action)); }
    void AddActionShieldSelect(Callback action) { AddTo(*_shieldSelectButton, std::move(action)); }

    GameObject* RootObject() const { return _rootObj.get(); }
    const ColorBlock& SelectColorBlock() const { return _selectColorBlock; }
    const ColorBlock& DefaultColorBlock() const { return _defaultColorBlock; }

private:
    static void AddTo(Button& button, Callback action);
    void Select(Button& clicked);

    std::vector<Ref<Button>> _upgradeButtons;
    ColorBlock _selectColorBlock;
    ColorBlock _defaultColorBlock;
};

}  // namespace rs
