/*
 * Flies the boss with path tweens and turns it with rotation tweens, while coroutine timers run
 * beside the curves instead of waiting on them. The opening must finish before ThirdMode is used,
 * because only then does _deltaPosition hold the height and lead that place the return's end
 * point. FollowHeroAction is raised after the opening and after ThirdMode, but not after
 * SecondMode. Update chooses what to face from two flags, _startFirstMode and _awayMode, which the
 * coroutines change.
 */
#include "game/bosses/DronBossMover.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace rs {
RS_REGISTER(DronBossMover)

void DronBossMover::Reflect(TypeBuilder<DronBossMover>& t) {
    t.Needs<Rigidbody>()
        .Field(RS_FIELD(_introTrajectoryList))
        .Field(RS_FIELD(_secondTrajectory))
        .Field(RS_FIELD(_secondTrajectoryList))
        .Field(RS_FIELD(_thirdTrajectory))
        .Field(RS_FIELD(_thirdTrajectoryList))
        .Field(RS_FIELD(_thirdTrajectoryEndPoint))
        .Field(RS_FIELD(_loseTrajectory))
        .Field(RS_FIELD(_loseTrajectoryList))
        .Field(RS_FIELD(_aroundPoint))
        .Field(RS_FIELD(_speedRotation));
}

namespace {
constexpr float DEG = 180.0f / glm::pi<float>();
}

glm::vec2 DronBossMover::FacingAngles(glm::vec3 from, glm::vec3 target) {
    glm::vec3 d = target - from;
    // atan(dx/dz), plus 180 behind; the pitch looks down at a lower target on either side.
    float yaw = (d.x == 0 && d.z == 0) ? 0 : std::atan2(d.x, d.z) * DEG;
    // Pitch uses only the z distance and ignores the x offset; abs() keeps it within ±90 when the
    // target is behind. From (0, 10, 0) to (0, 0, -10) the yaw is 180 and the pitch +45, which
    // looks down.
    float pitch = (d.y == 0 && d.z == 0) ? 0 : -std::atan2(d.y, std::abs(d.z)) * DEG;
    return {pitch, yaw};
}

float DronBossMover::Bank(const glm::quat& rotation) {
    // The same turn reads back as (x, y, z) or (x ± 180, 180 − y, z ± 180); the facing angles keep
    // the pitch within ±90 and the yaw free, so the bank is the z of that form. Taking the other
    // form's z would turn the boss upside down on every read.
    glm::vec3 e = glm::degrees(glm::eulerAngles(rotation));
    // A reading with x = 180 and z = -170 gives -350 here, and the wrap below makes it 10. The
    // result lies above -180 and up to 180.
    float bank = std::abs(e.x) > 90 ? e.z - 180 : e.z;
    if (bank <= -180) bank += 360;
    return bank;
}

// The hero stored in Start may be absent or gone, so the current level is asked as a fallback.
GameObject* DronBossMover::Hero() const {
    if (GameObject* h = _playerTransform.get()) return h;
    Level* level = Level::CurrentLevel.get();
    return level ? level->Hero() : nullptr;
}

void DronBossMover::Start() {
    // The markers are switched off but kept, since Curve reads their positions later.
    for (auto* list : {&_secondTrajectoryList, &_thirdTrajectoryList})
        for (auto& p : *list)
            if (GameObject* o = p.get()) o->SetActive(false);
    Curve(_introTrajectoryList, INTRO_TIME);
    if (Level* level = Level::CurrentLevel.get()) _playerTransform = level->Hero();
    _startFirstMode = true;
    StartRoutine(FollowHero(INTRO_FACING_TIME, true));
}

// Positions are read once, at the call, so a root or end point must be moved before it. Null
// points are skipped. With no points left the running curve is still stopped, and none replaces
// it.
void DronBossMover::Curve(const std::vector<Ref<GameObject>>& points, float duration) {
    std::vector<glm::vec3> at;
    for (auto& p : points)
        if (GameObject* o = p.get()) at.push_back(o->transform().position());
    _curve.Kill();
    if (at.empty()) return;
    PathOptions opt;
    opt.resolution = 1;
    _curve = Tween::MovePath(transform(), std::move(at), duration, opt);
}

void DronBossMover::MoveRoot(const Ref<GameObject>& root, glm::vec3 to) {
    if (GameObject* r = root.get()) r->transform().setPosition(to);
}

Routine DronBossMover::FollowHero(float time, bool invokeAction) {
    co_await WaitSeconds{time};
    if (_startFirstMode) {
        // Cleared before the second wait, so Update turns to the hero at 7 s, while the opening
        // curve runs until 10 s. The position is then taken at 12 s, when the boss has left the
        // curve.
        _startFirstMode = false;
        co_await WaitSeconds{OPENING_SETTLE_TIME};
        glm::vec3 p = transform().position();
        GameObject* hero = Hero();
        _deltaPosition = {0, p.y, p.z - (hero ? hero->transform().position().z : 0)};
    }
    if (invokeAction) FollowHeroAction.Invoke();
}

void DronBossMover::SecondMode() {
    MoveRoot(_secondTrajectory, transform().position());
    Curve(_secondTrajectoryList, SECOND_TIME);
    // With false, the end of the wave curve announces nothing; the next move has to be started by
    // the caller.
    StartRoutine(FollowHero(SECOND_TIME, false));
}

void DronBossMover::ThirdMode() {
    MoveRoot(_thirdTrajectory, transform().position());
    GameObject* hero = Hero();
    float heroZ = hero ? hero->transform().position().z : 0;
    // Set after the root has moved and before Curve reads the points. With the hero at z 200 and a
    // stored lead of 30, the end is at z 320. A hero moving at HERO_SPEED covers 15 * 6 = 90
    // during the curve, so the boss arrives with its stored lead.
    if (GameObject* end = _thirdTrajectoryEndPoint.get())
        end->transform().setPosition({0, _deltaPosition.y, heroZ + THIRD_AHEAD + _deltaPosition.z});
    Curve(_thirdTrajectoryList, THIRD_TIME);
    StartRoutine(FollowHero(THIRD_TIME, true));
}

Routine DronBossMover::LoseMode() {
    MoveRoot(_loseTrajectory, transform().position());
    Curve(_loseTrajectoryList, LOSE_TIME);
    // For the first 2 s of the exit curve the boss still faces the hero.
    co_await WaitSeconds{AWAY_DELAY};
    _awayMode = true;
}

Routine DronBossMover::Stop() {
    co_await WaitSeconds{STOP_DELAY};
    // Drops the forward speed given by OnTrigger before the exit curve takes over the movement.
    _rigidbody->setVelocity(glm::vec3(0));
    StartRoutine(LoseMode());
}

void DronBossMover::GoAway() {
    _speedRotation = GO_AWAY_TURN_TIME;
    StartRoutine(Stop());
}

void DronBossMover::OnTrigger(Collider& inputCollider, int) {
    if (!inputCollider.gameObject().CompareTag(Tag::Player)) return;
    _rigidbody->setVelocity({0, 0, HERO_SPEED});
}

void DronBossMover::Update() {
    glm::vec3 p = transform().position();
    // The current bank is passed back into each new rotation, so facing changes only pitch and
    // yaw.
    float roll = Bank(transform().rotation());
    if (_startFirstMode) {
        // The opening: turned straight at the facing point, no easing.
        if (GameObject* around = _aroundPoint.get()) {
            glm::vec2 a = FacingAngles(p, around->transform().position());
            transform().setEulerAngles({0, a.y, roll});
        }
        return;
    }
    GameObject* target = nullptr;
    if (_awayMode) {
        if (!_loseTrajectoryList.empty()) target = _loseTrajectoryList.back().get();
    } else {
        target = Hero();
    }
    // Returning before the Kill lets the last facing tween finish when there is nothing to look
    // at.
    if (!target) return;
    glm::vec2 a = FacingAngles(p, target->transform().position());
    // A fresh turn every frame: the newest one decides, so only it is kept.
    _facing.Kill();
    _facing = Tween::Rotate(transform(), {a.x, a.y, roll}, _speedRotation);
}

}  // namespace rs
