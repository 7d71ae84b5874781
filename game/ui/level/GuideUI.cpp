#include "game/ui/level/GuideUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "game/data/Serializator.h"
#include "game/level/Level.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

#include <string>

namespace rs {
RS_REGISTER(GuideUI)

void GuideUI::Reflect(TypeBuilder<GuideUI>& t) {
    t.Field(RS_FIELD(_clickAnimation))
        .Required(RS_FIELD(_guideButton))
        .Required(RS_FIELD(_lockPanel))
        .Field(RS_FIELD(_firstParent))
        .Field(RS_FIELD(_timeScale))
        .Field(RS_FIELD(_nextGuide))
        .Field(RS_FIELD(_guideIndex))
        .Field(RS_FIELD(_startinAwake))
        .Field(RS_FIELD(_setInvizible))
        .Field(RS_FIELD(_fluentOnSound));
}

namespace {
void Show(const Ref<Button>& b, bool on) {
    if (Button* x = b.get()) x->gameObject().SetActive(on);
}

// Re-parents keeping the local placement, and puts the object last among its new siblings so it
// is drawn over them (a move to the parent it already has changes nothing else).
void MoveUnder(GameObject& child, GameObject* parent) {
    if (!parent) return;
    child.transform().SetParent(&parent->transform(), false);
    child.transform().SetSiblingIndex(int(parent->transform().childCount()));
}
}  // namespace

bool GuideUI::IsLive(int index) { return Serializator::DeSerializeData(DataName::CurrentGuideIndex) == index; }

void GuideUI::Start() {
    Show(_guideButton, false);
    Show(_clickAnimation, false);
    if (Button* hint = _clickAnimation.get()) {
        Ref<Button> guide = _guideButton;
        hint->onClick += [guide] {
            if (Button* b = guide.get()) b->onClick.Invoke();
        };
    }
    _guideButton->onClick += [this] { Complete(); };
    if (_startinAwake) PlayGyide(false);
    if (!_setInvizible && !IsLive(_guideIndex)) Show(_guideButton, true);
}

void GuideUI::PlayGyide(bool isTimeScale) {
    if (!IsLive(_guideIndex)) return;
    Show(_clickAnimation, true);
    Show(_guideButton, true);
    _waiting = true;
    Log::Info("Guide step {} shows (frame {})", _guideIndex, Time::frameCount);
    _lockPanel->SetActive(true);
    // The hint first, so the button comes last and no part of its own hint covers it.
    if (Button* hint = _clickAnimation.get()) MoveUnder(hint->gameObject(), _lockPanel.get());
    MoveUnder(_guideButton->gameObject(), _lockPanel.get());
    MoveUnder(*_lockPanel, _firstParent.get());
    if (isTimeScale) {
        Time::timeScale = _timeScale;
        if (_fluentOnSound) SetHeroPitch(_timeScale);
        Time::fixedDeltaTime = DELTA_TIME_SLOW;
        _slowed = true;
    }
}

void GuideUI::OnTrigger(Collider& inputCollider, int) {
    if (inputCollider.isTrigger() || !inputCollider.gameObject().CompareTag(Tag::Player)) return;
    // The zone stays under the hero for a while: show the step once.
    if (_waiting) return;
    PlayGyide(true);
}

void GuideUI::Complete() {
    if (!IsLive(_guideIndex)) return;
    _waiting = false;
    _slowed = false;
    Time::timeScale = 1;
    Time::fixedDeltaTime = FIXED_DELTA_TIME;
    Show(_clickAnimation, false);
    GuideUI* next = _nextGuide.get();
    MoveUnder(_guideButton->gameObject(), _firstParent.get());
    // Through the button and back, so the overlay ends up last under the first parent.
    _lockPanel->transform().SetParent(&_guideButton->transform(), false);
    MoveUnder(*_lockPanel, _firstParent.get());
    if (!next) _lockPanel->SetActive(false);
    if (_setInvizible) Show(_guideButton, false);
    std::string event = "Guide Complete:" + std::to_string(_guideIndex + 1);
    Analytics::LogEvent(event, event, 0);
    Serializator::Serialize(DataName::CurrentGuideIndex, _guideIndex + 1);
    if (next) {
        next->PlayGyide(false);
    } else {
        Time::timeScale = 1;
        if (_fluentOnSound) SetHeroPitch(1);
        Time::fixedDeltaTime = FIXED_DELTA_TIME;
    }
}

void GuideUI::SetHeroPitch(float pitch) const {
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    auto* anim = hero ? hero->GetComponent<ManagerAnimation>() : nullptr;
    if (AudioSource* a = anim ? anim->Audio() : nullptr) a->setPitch(pitch);
}

void GuideUI::OnDestroy() {
    // Leaving the scene while this step holds the game slowed must not take the slow motion along.
    if (!_slowed) return;
    Time::timeScale = 1;
    Time::fixedDeltaTime = FIXED_DELTA_TIME;
}

}  // namespace rs
