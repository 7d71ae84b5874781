/*
 * Draws one ability of a hero and passes taps on to callbacks. Start prepares the two colour sets
 * and adds the view's own handlers for highlight and click sound; the AddAction methods append the
 * controller's handlers to the same buttons, so one click can run several. UpdateUI works
 * everything out from the data it is given and keeps no hero. The price label doubles as state:
 * UpdateUI writes it and the upgrade handler reads it.
 */
#include "game/ui/menu/UpgradeUI.h"

#include "game/ui/menu/MenuText.h"

namespace rs {

RS_REGISTER(UpgradeUI)

void UpgradeUI::Reflect(TypeBuilder<UpgradeUI>& t) {
    t.Required(RS_FIELD(_rootObj))
        .Required(RS_FIELD(_backButton))
        .Required(RS_FIELD(_upgradeButton))
        .Required(RS_FIELD(_lifesSelectButton))
        .Required(RS_FIELD(_damageSelectButton))
        .Required(RS_FIELD(_rateSelectButton))
        .Required(RS_FIELD(_shieldSelectButton))
        .Required(RS_FIELD(_priceUpgrade))
        .Field(RS_FIELD(_selectButtonColor))
        .Field(RS_FIELD(_defalultButtonColor))
        .Required(RS_FIELD(_viewBoxesUpdate))
        .Required(RS_FIELD(_useViewBoxesUpdate))
        .Required(RS_FIELD(_textUpgradeInformation))
        .Required(RS_FIELD(_buttonSource));
}

void UpgradeUI::Start() {
    _upgradeButtons = {_lifesSelectButton, _damageSelectButton, _rateSelectButton, _shieldSelectButton};

    // Both sets copy the lives button's own highlight, press and selection tints.
    ColorBlock base = _lifesSelectButton->colors();
    base.disabledColor = Color(0);
    base.colorMultiplier = 1.18f;
    base.fadeDuration = 0;
    // The two sets differ in normalColor alone, and Select recognises the chosen button by
    // comparing whole sets, so the two colours must stay different.
    _defaultColorBlock = base;
    _defaultColorBlock.normalColor = _defalultButtonColor;
    _selectColorBlock = base;
    _selectColorBlock.normalColor = _selectButtonColor;

    // Matches the controller's initial ability, Lifes, so highlight and shown data agree before
    // the first tap.
    _lifesSelectButton->SetColors(_selectColorBlock);
    // The four select buttons and the back and upgrade buttons are required fields.
    for (auto& ref : _upgradeButtons) {
        Button* b = ref.get();
        b->onClick += [this, b] { Select(*b); };
    }

    for (const Ref<Button>* r : {&_backButton, &_upgradeButton, &_lifesSelectButton, &_damageSelectButton,
                                 &_rateSelectButton, &_shieldSelectButton})
        (*r)->onClick += [this] { _buttonSource->Play(); };
}

// Resets all four before colouring the clicked one, which leaves a single highlight; a tap on the
// highlighted button changes nothing.
void UpgradeUI::Select(Button& clicked) {
    if (clicked.colors() == _selectColorBlock) return;
    for (auto& ref : _upgradeButtons) ref->SetColors(_defaultColorBlock);
    clicked.SetColors(_selectColorBlock);
}

void UpgradeUI::SetActive(bool isActive) {
    _rootObj->SetActive(isActive);
}

void UpgradeUI::AddTo(Button& button, Callback action) {
    button.onClick += [action = std::move(action)] {
        // Calling an empty std::function throws, so a missing action is skipped.
        if (action) action();
    };
}

void UpgradeUI::AddActionUpgrade(Callback action) {
    _upgradeButton->onClick += [this, action = std::move(action)] {
        // A full ability has nothing left to buy.
        if (_priceUpgrade->text == FULL_TEXT) return;
        if (action) action();
    };
}

namespace {

struct Row {
    int count = 0;      // levels in the table
    int level = 0;      // the hero's current level
    std::string current, next;
    int nextPrice = 0;
};

// Collects the texts and price for one ability. With five entries and level 2, current comes from
// entry 2 and next from entry 3. At level 4 next stays empty and nextPrice stays 0, which UpdateUI
// replaces with the full text.
template <typename T>
Row MakeRow(const std::vector<UpgradeLevel<T>>& table, int level) {
    Row r;
    r.count = int(table.size());
    r.level = level;
    if (level >= 0 && level < r.count) r.current = menu::ValueText(table[std::size_t(level)].GetValue());
    if (level + 1 >= 0 && level + 1 < r.count) {
        r.next = menu::ValueText(table[std::size_t(level + 1)].GetValue());
        r.nextPrice = table[std::size_t(level + 1)].GetPrice();
    }
    return r;
}

}  // namespace

void UpgradeUI::UpdateUI(const HeroData& data, UpgradeType type) {
    Row row;
    const char* full = nullptr;
    const char* start = nullptr;
    switch (type) {
        case UpgradeType::Lifes:
            row = MakeRow(data.GetLifesLevelsData(), data.LifesLevel);
            full = "Upgrade lifes is full";
            start = "Upgrade lifes count from ";
            break;
        case UpgradeType::Damage:
            row = MakeRow(data.GetDamageLevelsData(), data.DamageLevel);
            full = "Upgrade damage is full";
            start = "Upgrade damage from ";
            break;
        case UpgradeType::Shield:
            row = MakeRow(data.GetShieldTimeLevelsData(), data.ShieldTimeLevel);
            full = "Upgrade time shield is full";
            start = "Upgrade shield time from ";
            break;
        case UpgradeType::Rate:
            row = MakeRow(data.GetRateLevelsData(), data.RateLevel);
            full = "Upgrade a rate is full";
            start = "Upgrade rate from ";
            break;
        default: return;
    }

    // Boxes show how many levels exist, marks how many are reached: five entries at level 2 show
    // boxes 0 to 4 and marks 0 to 2, so level 0 already has one mark. The mark list may be shorter
    // than the box list.
    for (std::size_t a = 0; a < _viewBoxesUpdate.size(); ++a) {
        if (auto* box = _viewBoxesUpdate[a].get()) box->SetActive(int(a) < row.count);
        if (a < _useViewBoxesUpdate.size())
            if (auto* mark = _useViewBoxesUpdate[a].get()) mark->SetActive(int(a) <= row.level);
    }

    // A level at or past the table's end (a save edited by hand) reads as full rather than
    // offering a step that does not exist.
    bool isFull = row.level + 1 >= row.count;
    // AddActionUpgrade compares this label with FULL_TEXT to block a purchase, so any change to
    // the wording or format here must keep that comparison true.
    _priceUpgrade->text = isFull ? FULL_TEXT : std::to_string(row.nextPrice);  // the crystal icon beside it says what it costs
    _textUpgradeInformation->text = isFull ? std::string(full) : start + row.current + " to " + row.next;
}

}  // namespace rs
