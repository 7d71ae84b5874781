/*
 * Stages the record scene in a fixed order: Awake builds the hero and keeps its destroyer and
 * animator, then Start applies the pose, subscribes to the death and launches the bullet. The
 * death opens the gate `_canContinue` and shows the button object. A tap, a key or the bot's
 * queued click then reaches Continue, which loads the next scene.
 */
#include "game/survival/TopScoreLogic.h"

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"

#include <algorithm>

namespace rs {
RS_REGISTER(TopScoreLogic)

namespace {
constexpr float BOT_TAP_DELAY = 1.2f;

// Walks up the parents and puts each name in front, so C under B under A gives "A/B/C".
std::string PathOf(const GameObject& go) {
    std::string p = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}
}  // namespace

void TopScoreLogic::Reflect(TypeBuilder<TopScoreLogic>& t) {
    t.Required(RS_FIELD(_topScoreValueText))
        .Required(RS_FIELD(_heroes))
        .Required(RS_FIELD(_heroPlace))
        .Required(RS_FIELD(_button))
        .Field(RS_FIELD(_list))
        .Field(RS_FIELD(_source))
        .Required(RS_FIELD(_bulletBody))
        .Field(RS_FIELD(_poseController));
}

// The hero of the run just played stands there (the level controller's selected hero), built
// before anything starts so the shot and the pose find it.
void TopScoreLogic::Awake() {
    int index = Level::HeroIndex();
    // Clamped before the cast, because a negative index would wrap to a huge unsigned value. An
    // index of -1 picks slot 0; one past the end leaves the template null and takes the fallback
    // below, which needs a filled first slot.
    std::size_t i = std::size_t(std::max(0, index));
    GameObject* tpl = i < _heroes.size() ? _heroes[i].get() : nullptr;
    if (!tpl) {
        Log::Warn("Top score: no hero template for hero {}; using hero 0", index);
        tpl = _heroes.front().get();
    }
    const Transform& place = _heroPlace->transform();
    GameObject* hero = Instantiate(*tpl, place.position(), place.rotation());
    hero->setName("Hero");
    // It stands: no run, only the fall when the shot arrives.
    if (auto* mover = hero->GetComponent<HeroMover>()) mover->setEnabled(false);
    // The copy may come from an inactive template. It is activated only after its mover has been
    // switched off.
    if (!hero->activeSelf()) hero->SetActive(true);
    _destroyer = hero->GetComponent<HeroDestroyer>();
    // Without a child named "Model" the animator stays empty, and Start skips the pose.
    if (Transform* model = hero->transform().Find("Model")) _heroAnimator = model->gameObject().GetComponent<Animator>();
}

void TopScoreLogic::Start() {
    if (Animator* a = _heroAnimator.get(); a && !_poseController.empty()) {
        try {
            a->SetController(AnimAssets::Controller(_poseController));
        } catch (const AssetFileError& e) {
            Log::Error("Top score pose: {}", e.what());  // the hero keeps its usual pose
        }
    }
    _button->SetActive(false);
    _topScoreValueText->text = std::to_string(TopScoreValue) + "m";
    // Until this fires, Continue returns at once, so early taps have no effect.
    if (HeroDestroyer* d = _destroyer.get()) d->DieAction += [this] {
        _canContinue = true;
        _button->SetActive(true);
    };
    // The shot travels towards lower z, so the bullet has to start on the hero's higher-z side.
    _bulletBody->setVelocity({0, 0, -BULLET_SPEED});
    // A tap anywhere on the scene's object goes on.
    if (auto* tap = gameObject().GetComponent<Button>()) tap->onClick += [this] { Continue(); };
}

void TopScoreLogic::Update() {
    if (!_canContinue) return;
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Space")) Continue();
    // The bot taps like a player once the hint has been up a moment.
    if (Engine* e = Engine::Current(); e && e->options().autoplay) {
        // Unscaled time keeps the bot's delay independent of the time scale. It counts only after
        // the death, since Update returns earlier until then.
        _botWait += Time::unscaledDeltaTime;
        if (_botWait >= BOT_TAP_DELAY && !_botTapped) {
            _botTapped = true;
            // Queued as input rather than calling Continue directly, so the bot uses the same
            // click path as a player. The flag limits it to one click.
            Input::QueueClick(PathOf(gameObject()));
        }
    }
}

void TopScoreLogic::Continue() {
    if (!_canContinue) return;
    _canContinue = false;  // one scene change per tap
    if (Level::TopScoreToMenu()) SceneManager::LoadScene(0);
    else SceneManager::LoadScene(std::string("Survival"));
}

void TopScoreLogic::OnTrigger(Collider& inputCollider, int) { PlayHit(inputCollider); }
void TopScoreLogic::OnTriggerEnter(Collider& other) { PlayHit(other); }

// Both contact callbacks end here, and it only plays the hit sound; the gate is opened by the
// destroyer's DieAction. Either the source or the sound list may be missing, which means silence.
void TopScoreLogic::PlayHit(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player)) return;
    AudioSource* source = _source.get();
    if (source && _list) source->PlayOneShot(SoundList::Clip(_list->BulletHit));
}

}  // namespace rs
