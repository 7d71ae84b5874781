#include "game/survival/SurvivalLogic.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/TopScoreLogic.h"

#include <cmath>

namespace rs {
RS_REGISTER(SurvivalLogic)

void SurvivalLogic::Reflect(TypeBuilder<SurvivalLogic>& t) {
    t.Required(RS_FIELD(_level))
        .Required(RS_FIELD(_survivalUI))
        .Required(RS_FIELD(_continueImage))
        .Required(RS_FIELD(_continueButton))
        .Field(RS_FIELD(_continueButtonAnimation))
        .Required(RS_FIELD(_levelAudioSource))
        .Field(RS_FIELD(_levelClipsList))
        .Field(RS_FIELD(_levelSoundsDurations));
}

namespace {
std::string ContinuesLabel(int count) { return std::to_string(count) + "/" + std::to_string(SurvivalLogic::CONTINUES_SHOWN); }
}  // namespace

void SurvivalLogic::Start() {
    StartRoutine(PlayMusic());
    DroneMover::DeltaDistance = 0;
    _maxScore = Serializator::DeSerializeData(DataName::MaxScore);
    AttachHero();
    _level->ContiuneAction += [this] {
        _heroIsDestroy = false;
        AttachHero();
        _survivalUI->HideResult();
    };
    _survivalUI->SetContiuneCount(ContinuesLabel(_continueCount));
    _level->ContiuneAction += [this] { OnContinueCount(); };
}

void SurvivalLogic::AttachHero() {
    _heroObject = _level->Hero();
    _destroyer = _level->HeroDestroyer();
    if (GameObject* h = _heroObject.get()) _groundY = h->transform().position().y;
    _groundTime = 0;
    if (HeroDestroyer* d = _destroyer.get()) d->DieAction += [this] { OnHeroDie(); };
}

int SurvivalLogic::ScoreNow() const {
    GameObject* h = _heroObject.get();
    return h && !_heroIsDestroy ? int(std::trunc(h->transform().position().z + _deltaRelocattion)) : score;
}

void SurvivalLogic::FixedUpdate() {
    GameObject* hero = _heroObject.get();
    // A dead hero's body slides on; the run's distance is where it fell, which is what was stored
    // and what the top-score scene must show.
    if (!hero || _heroIsDestroy) return;
    score = ScoreNow();
    _survivalUI->SetScoreValue(score);
    if (score > _maxScore) BeatBest(false);
    if (Engine* e = Engine::Current(); e && e->options().invulnerable) {
        RescueFall(*hero);
        RescueStuck(*hero);
    }
}

// Arms the detour through the top-score scene; `store` also writes the new best.
void SurvivalLogic::BeatBest(bool store) {
    _level->LoadTopScoreScene();
    TopScoreLogic::TopScoreValue = score;
    if (store) Serializator::Serialize(DataName::MaxScore, score);
}

void SurvivalLogic::OnHeroDie() {
    score = ScoreNow();
    _heroIsDestroy = true;
    if (score > _maxScore) BeatBest(true);
    // _maxScore stays the best from the scene's start, so later comparisons use it too.
    _survivalUI->UpdateUI(score, _level->GetLevelData().KillsInfoInt());
}

void SurvivalLogic::OnContinueCount() {
    if (_continueCount < 2) {
        ++_continueCount;
        _survivalUI->SetContiuneCount(ContinuesLabel(_continueCount));
        return;
    }
    if (ClipPlayer* anim = _continueButtonAnimation.get()) anim->Stop();
    _continueImage->color = Color(0.5f, 0.5f, 0.5f, 1);
    _survivalUI->SetContiuneCount("3/3");
    _continueButton->interactable = false;
}

Routine SurvivalLogic::PlayMusic() {
    // Piece 0 is started by the scene; each next one follows its predecessor's duration.
    for (std::size_t i = 0; i + 1 < _levelClipsList.size(); ++i) {
        int seconds = i < _levelSoundsDurations.size() ? _levelSoundsDurations[i] : 0;
        co_await WaitSeconds{float(seconds)};
        _levelAudioSource->setClip(AudioClips::Get(_levelClipsList[i + 1]));
        _levelAudioSource->setLoop(true);
        _levelAudioSource->Play();
    }
}

// An invulnerable hero cannot die of a fall, so a soak run would fall for ever: lift it back
// onto the road. The road's top is looked for straight above and below the hero's place on the
// middle lane (which is never removed): the height it last stood at may be wrong (it may have
// stood on something under the road), and lifted to a height under the road the hero would fall
// again and again below the road builder's volume, and the road would end.
void SurvivalLogic::RescueFall(GameObject& hero) {
    glm::vec3 p = hero.transform().position();
    auto* rb = hero.GetComponent<Rigidbody>();
    float vy = rb ? rb->velocity().y : 0;
    if (std::abs(vy) < 0.5f) {
        if ((_groundTime += Time::fixedDeltaTime) > 0.2f) _groundY = p.y;
    } else {
        _groundTime = 0;
    }
    if (p.y < _groundY - FALL_RESCUE_DEPTH) {
        float y = _groundY + 1.5f;
        const float above = RESCUE_PROBE_HEIGHT;
        for (const RaycastHit& h : Physics::RaycastAll({0, p.y + above, p.z}, {0, -1, 0}, 2 * above, Physics::AllLayers,
                                                       QueryTriggerInteraction::Ignore))
            if (h.collider && h.collider->gameObject().CompareTag(Tag::Road)) {
                y = h.point.y + 1.5f;  // hits come nearest first: this is the road's top
                break;
            }
        _groundY = y - 1.5f;
        ++_rescues;
        Log::Warn("Rescue: fell at {} m (frame {})", score, Time::frameCount);
        hero.transform().setPosition({0, y, p.z});
        if (rb) rb->setVelocity({0, 0, rb->velocity().z});
    }
}

// An invulnerable hero pressed against an obstacle cannot die of it, and a soak run would stand
// still for ever; the score (not z, which the world shift sets back) tells progress.
void SurvivalLogic::RescueStuck(GameObject& hero) {
    if (score > _progressScore) {
        _progressScore = score;
        _stuckTime = 0;
        return;
    }
    if ((_stuckTime += Time::fixedDeltaTime) < STUCK_SECONDS) return;
    _stuckTime = 0;
    glm::vec3 p = hero.transform().position();
    ++_rescues;
    Log::Warn("Rescue: held at {} m (frame {}), x {:.2f}", score, Time::frameCount, p.x);
    hero.transform().setPosition({p.x, p.y, p.z + STUCK_SKIP});
}

void SurvivalLogic::LateUpdate() {
    Engine* e = Engine::Current();
    if (!e) return;
    nlohmann::json& r = e->report();
    r["distance"] = score;
    r["best"] = std::max(score, _maxScore);
    r["objects"] = gameObject().scene().objects().size();
    if (e->options().invulnerable) r["rescues"] = _rescues;
}

void SurvivalLogic::OnDestroy() {
    if (_left) return;
    _left = true;
    score = ScoreNow();
    PlayerData& player = PlayerData::GetPlayerData();
    player.AddAchieveValue(AchieveType::DistanceSum, score);
    if (!_heroIsDestroy && score > _maxScore) BeatBest(true);
    // The level controller may have saved the record already while the scene went down; the
    // distance must not wait for a later save that might never come.
    player.SaveData();
}

}  // namespace rs
