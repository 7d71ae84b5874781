#include "game/level/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"

#include <chrono>
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Laser.h"
#include "game/level/HeroMover.h"
#include "game/level/Level.h"
#include "game/level/LevelUI.h"
#include "game/level/Tag.h"
#include "game/track/ObjectMover.h"
#include "game/track/Rotator.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace rs {
RS_REGISTER(Autoplay)

namespace {
constexpr int kFinger = 7;
constexpr int kStickFinger = 8;
constexpr float kFlyLookAhead = 32;
constexpr float kMaxPixelsPerFrame = 36;
constexpr float DRONE_REACH = 0.5f;
// Hazards also at the height of the hero's middle: a shot aimed at it comes in under the rays
// that look for pickups and targets.
constexpr float LOW_RAY = -0.2f;
constexpr float BEAM_CLEARANCE = 1.6f;
constexpr float HOLE_WORTH = 600;
// How much further than its sideways way a wall on a crossed lane must be to be passed in front of.
constexpr float CROSS_MARGIN = 1.5f;

std::string PathOf(const GameObject& go) {
    std::string p = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

bool IsDrone(const GameObject& o) {
    const Transform* parent = o.transform().parent();
    return o.CompareTag(Tag::Enemy) && parent && parent->gameObject().GetComponent<DroneMover>();
}

// What a thing ahead is worth on a lane: negative to avoid, positive to take.
float Worth(const GameObject& o) {
    const std::string& tag = o.tag();
    if (tag == Tag::Mine || tag == Tag::Dead || tag == Tag::EnemyBullet || tag == Tag::BossBullet || tag == Tag::Laser)
        return -100;
    if (tag == Tag::Barrel) return -60;  // shot from afar it is fine; run into it, it is not
    if (tag == Tag::Heart) return 6;
    if (tag == Tag::Shield || tag == Tag::Rate2X) return 5;
    if (tag == Tag::ElectroCrystal) return 4;
    if (tag == Tag::Crystal) return 3;
    if (tag == Tag::Enemy) return 12;  // in line means in the firing zone and in the line of fire
    return 0;
}
}  // namespace

namespace {
constexpr std::array<float, Autoplay::LANES> kLanes{-2.4f, -1.8f, -1.2f, -0.6f, 0.f, 0.6f, 1.2f, 1.8f, 2.4f};
// Hazards count when any ray across the hero's width meets them; pickups only on the centre line.
constexpr std::array<float, Autoplay::WIDTHS> kWidths{-0.4f, 0.f, 0.4f};
// Heights over the hero's centre, lowest first; the low one looks for hazards only.
constexpr std::array<float, Autoplay::EYES> kEyes{LOW_RAY, 0.4f, 1.2f};
// The top of the hero's body a hazard still meets, over its centre.
constexpr float kChest = 0.8f;
// Rays start this far behind the hero's centre, so a wall already beside it is still seen.
constexpr float kBehind = 0.6f;
// The hero's height settles by hundredths of a millimetre every step; the eyes follow it only
// past this, so the lines stay put and what they saw can be kept.
constexpr float kEyeDrift = 1e-4f;
// A collider starting closer than this to where the rays start is cast from there every frame.
constexpr float kNearCast = 0.5f;
constexpr float kNever = std::numeric_limits<float>::infinity();
// The hero's running speed, for when it reaches what lies ahead.
constexpr float kHeroSpeed = 15;

}  // namespace

// The distance from `from` along +z to where ray line `ray` meets the collider, or -1.
float Autoplay::LaneDistance(LaneSight& sight, std::size_t ray, const Collider& collider, glm::vec3 from) const {
    RaycastHit h;
    if (sight.min.z < from.z + kNearCast)
        return Physics::RaycastCollider(collider, from, {0, 0, 1}, h, LOOK_AHEAD) ? h.distance : -1.0f;
    float& entry = sight.entry[ray];
    if (std::isnan(entry)) {
        // Cast once from just before its box, through it: where the line goes in.
        float start = sight.min.z - kNearCast;
        entry = Physics::RaycastCollider(collider, {from.x, from.y, start}, {0, 0, 1}, h, sight.max.z - start + kNearCast)
                    ? start + h.distance
                    : kNever;
    }
    float d = entry - from.z;
    return d <= LOOK_AHEAD ? d : -1.0f;
}

std::vector<char> Autoplay::SolidBelow(std::span<const glm::vec3> origins, float length) {
    std::vector<char> out(origins.size(), 0);
    if (origins.empty() || !(length > 0)) return out;
    // The floor is boxes lying square, so what the rays meet is mostly plain from the boxes alone,
    // and casting each ray was most of the bot's time. Within kSure of an edge or of the ray's
    // ends, by any other shape, or by a turned box, the ray is cast: the exact test reaches a
    // few millimetres past a shape, and a tree box can be a little wider than its object.
    constexpr float kSure = 0.02f, kPad = 0.1f;
    glm::vec3 lo = origins[0], hi = origins[0];
    for (const glm::vec3& o : origins) lo = glm::min(lo, o), hi = glm::max(hi, o);
    lo.y -= length;
    const std::vector<ColliderBounds> solids =
        Physics::OverlapBounds(lo - glm::vec3(kPad), hi + glm::vec3(kPad), Physics::AllLayers, QueryTriggerInteraction::Ignore);
    std::vector<char> square(solids.size(), 0);
    for (std::size_t k = 0; k < solids.size(); ++k)
        if (const auto* box = dynamic_cast<const BoxCollider*>(solids[k].collider)) {
            // A box fills its bounds only when it lies square with the axes.
            glm::vec3 size = glm::abs(box->size() * box->transform().lossyScale()), ext = solids[k].max - solids[k].min;
            float volume = size.x * size.y * size.z;
            square[k] = volume > 0 && std::abs(ext.x * ext.y * ext.z - volume) <= 1e-4f * volume;
        }
    std::vector<glm::vec3> doubtful;
    std::vector<std::size_t> doubtfulAt;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const glm::vec3 o = origins[i];
        bool doubt = false;
        for (std::size_t k = 0; k < solids.size() && !out[i]; ++k) {
            const glm::vec3 &mn = solids[k].min, &mx = solids[k].max;
            if (o.x < mn.x - kPad || o.x > mx.x + kPad || o.z < mn.z - kPad || o.z > mx.z + kPad || o.y - length > mx.y + kPad ||
                o.y < mn.y - kPad)
                continue;  // nowhere near
            if (square[k] && o.x > mn.x + kSure && o.x < mx.x - kSure && o.z > mn.z + kSure && o.z < mx.z - kSure &&
                mx.y < o.y - kSure && mx.y > o.y - length + kSure)
                out[i] = 1;  // well inside its top, which lies well within reach
            else
                doubt = true;
        }
        if (!out[i] && doubt) doubtful.push_back(o), doubtfulAt.push_back(i);
    }
    if (!doubtful.empty()) {
        std::vector<RaycastHit> hits =
            Physics::RaycastEach(doubtful, {0, -1, 0}, length, Physics::AllLayers, QueryTriggerInteraction::Ignore);
        for (std::size_t j = 0; j < doubtful.size(); ++j) out[doubtfulAt[j]] = hits[j].collider != nullptr;
    }
    return out;
}

// A box that a sliding or spinning hazard carries: where it will be when the hero gets to it.
// The mover runs once a physics step, so its way is played forward step by step as it would go.
class Autoplay::MovingBox {
public:
    MovingBox(const BoxCollider& box, const GameObject& moverObject, const ObjectMover* slide, const Rotator* spin)
        : _box(box), _mover(moverObject.transform().localToWorld()), _slide(slide), _spin(spin) {
        // The box in the mover's own frame: it rides along with it.
        _boxInMover = glm::inverse(box.transform().localToWorld()) * _mover;
        _x = moverObject.transform().position().x;
        _to = slide && slide->MovingForward();
    }
    // The map from the world into the box's own frame `steps` physics steps from now (asked in
    // increasing steps).
    glm::mat4 WorldToBoxAt(int steps) {
        glm::mat4 m = _mover;
        if (_slide) {
            for (; _stepped < steps; ++_stepped) {
                if (_to && _x > _slide->_diapazon) _to = false;
                else if (!_to && _x < -_slide->_diapazon) _to = true;
                _x += _slide->_speedMove * Time::fixedDeltaTime * (_to ? 1.0f : -1.0f);
            }
            m = glm::translate(glm::mat4(1), glm::vec3(_mover[0]) * (_x - _mover[3].x) / std::max(glm::length(glm::vec3(_mover[0])), 1e-6f)) * _mover;
        } else if (_spin) {
            const glm::vec3 axis = _spin->_axis == 0 ? glm::vec3(0, 1, 0) : _spin->_axis == 1 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
            m = glm::rotate(_mover, glm::radians(_spin->_speed * float(steps)), axis);
        }
        return _boxInMover * glm::inverse(m);
    }
    bool Holds(const glm::mat4& worldToBox, const glm::vec3& p) const {
        glm::vec3 local = glm::vec3(worldToBox * glm::vec4(p, 1)) - _box.center();
        glm::vec3 half = _box.size() * 0.5f;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    // The lines are looked along in steps from this far before the box to as far past it.
    float Reach() const {
        glm::vec3 half = _box.size() * 0.5f * glm::abs(_box.transform().lossyScale());
        return glm::length(half) + (_slide ? 2 * _slide->_diapazon + 0.5f : 0.0f);
    }
    // How far along z from where its centre is now the box can be met: a slide along x keeps it
    // where it is; a spin carries it round the mover.
    float Depth() const {
        glm::vec3 half = _box.size() * 0.5f * glm::abs(_box.transform().lossyScale());
        glm::vec3 at = _box.transform().position(), pivot(_mover[3]);
        float travel = _slide ? std::abs(glm::normalize(glm::vec3(_mover[0])).z) * (2 * _slide->_diapazon + 0.5f)
                              : 2 * glm::length(at - pivot);
        return glm::length(half) + travel;
    }

private:
    const BoxCollider& _box;
    glm::mat4 _mover;
    glm::mat4 _boxInMover{1};
    const ObjectMover* _slide;
    const Rotator* _spin;
    float _x = 0;
    bool _to = true;
    int _stepped = 0;
};
// Along each lane line, the first point the moving box holds when the hero runs through it.
void Autoplay::SeeMoving(MovingBox& box, const GameObject& o, float worth, bool solid, float fromZ) const {
    const float centre = o.transform().position().z, reach = box.Reach();
    constexpr float kStep = 0.2f;
    std::array<bool, LANES> met{};
    const float depth = box.Depth();
    for (float zs = std::max(fromZ, centre - reach); zs <= std::min(fromZ + LOOK_AHEAD, centre + reach); zs += kStep) {
        if (std::abs(zs - centre) > depth) continue;  // nothing of it there, at any time
        // The hero's centre is kBehind ahead of where the lines start.
        int steps = int(std::max(0.0f, zs - fromZ - kBehind) / kHeroSpeed / Time::fixedDeltaTime + 0.5f);
        const glm::mat4 toBox = box.WorldToBoxAt(steps);
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            if (met[lane]) continue;
            for (std::size_t wi = 0; wi < WIDTHS && !met[lane]; ++wi)
                for (std::size_t e = 0; e < EYES && !met[lane]; ++e)
                    if (box.Holds(toBox, {kLanes[lane] + kWidths[wi], _eyeY + kEyes[e], zs})) {
                        met[lane] = true;
                        _seen[lane].push_back({&o, worth, zs - fromZ, solid});
                    }
        }
    }
}

float Autoplay::ChooseLane(GameObject& hero) const {
    glm::vec3 p = hero.transform().position();
    float best = p.x, bestScore = -1e9f;
    // On the endless road tiles go missing: the nearest distance ahead with no floor under each
    // sampled x (negative when the floor is whole). Only there, so a story level costs no extra
    // rays. The nearest looks are beside the hero and just ahead: a missing tile that already
    // reaches past the hero is what a step aside would drop into, long before the tiles further
    // on say anything.
    static constexpr std::array<float, 5> floorAhead{0.f, 1.2f, 2.5f, 6.f, 10.f};
    std::array<float, 19> hole;
    hole.fill(-1);
    const Level* level = Level::CurrentLevel.get();
    const bool holes = level && level->IsSurvival();
    if (holes) {
        // One look a distance for every sample still whole; a sample stops at its first gap, as
        // a step aside would.
        std::vector<glm::vec3> probes;
        std::vector<std::size_t> open;
        for (float d : floorAhead) {
            probes.clear();
            open.clear();
            for (std::size_t i = 0; i < hole.size(); ++i)
                if (hole[i] < 0) {
                    probes.push_back({-2.7f + 0.3f * float(i), p.y + 0.3f, p.z + d});
                    open.push_back(i);
                }
            std::vector<char> floor = SolidBelow(probes, 3.0f);
            for (std::size_t j = 0; j < open.size(); ++j)
                if (!floor[j]) hole[open[j]] = d;
        }
    }
    // The hero's own volumes and the enemies' wake zones are nothing to take or avoid; leaving
    // them out spares every ray a test against each of them (chasing drones carry theirs along).
    const int lookMask = ~LayerMask::GetMask({"Player", "HeroSense", "EnemyZone"});
    // A beam running along the track (a boss's laser) is a wall no ray ahead sees: where it
    // crosses the hero's line, at the hero's height, is no lane to be in.
    std::vector<float> beams;
    if (!_lasersFound) {
        _lasersFound = true;
        for (auto& o : gameObject().scene().objects())
            if (auto* l = o->GetComponent<Laser>()) _lasers.emplace_back(l);
    }
    for (auto& r : _lasers) {
        const Laser* l = r.get();
        if (!l || !l->IsActive() || !l->isActiveAndEnabled() || !l->_muzzlePoint.get() || !l->_backPoint.get()) continue;
        glm::vec3 from = l->_muzzlePoint->transform().position();
        glm::vec3 dir = l->_backPoint->transform().position() - from;
        float len = glm::length(dir);
        if (len <= 0 || std::abs(dir.z) < 0.7f * len) continue;
        float t = (p.z - from.z) / dir.z;
        if (t < 0 || t * len > l->_distance) continue;
        glm::vec3 at = from + dir * t;
        if (std::abs(at.y - p.y) < 1.2f) beams.push_back(at.x);
    }

    // One look over the whole strip ahead finds what the rays could meet; each is then tested
    // exactly, from memory where neither it nor the eyes moved.
    if (!(std::abs(p.y - _eyeY) <= kEyeDrift)) {
        _eyeY = p.y;
        _sight.clear();
    }
    ++_look;
    const float z = p.z - kBehind;
    for (auto& s : _seen) s.clear();
    glm::vec3 lo{kLanes.front() + kWidths.front(), _eyeY + kEyes.front(), z};
    glm::vec3 hi{kLanes.back() + kWidths.back(), _eyeY + kEyes.back(), z + LOOK_AHEAD};
    for (const ColliderBounds& b : Physics::OverlapBounds(lo, hi, lookMask, QueryTriggerInteraction::Collide)) {
        const Collider& c = *b.collider;
        const GameObject& o = c.gameObject();
        float w = Worth(o);
        // A plain solid ahead (a wall, a block) is as bad as a mine; the road and sky are not.
        const bool solid = w == 0 && !c.isTrigger() && o.CompareTag(Tag::Untagged);
        if (solid) w = -100;
        if (w == 0 || o.transform().IsChildOf(hero.transform())) continue;
        if (holes && w < 0) {
            // On the endless road a sliding block or a spinning beam crosses every lane in turn:
            // what counts is where it is when the hero gets there, not where it is now.
            const ObjectMover* slide = nullptr;
            const Rotator* spin = nullptr;
            const GameObject* mover = nullptr;
            for (const Transform* t = &o.transform(); t && !mover; t = t->parent()) {
                const GameObject& g = t->gameObject();
                if (auto* m = g.GetComponent<ObjectMover>(); m && m->isActiveAndEnabled() && m->_axist == 0) slide = m, mover = &g;
                else if (auto* r = g.GetComponent<Rotator>(); r && r->isActiveAndEnabled()) spin = r, mover = &g;
            }
            const auto* box = dynamic_cast<const BoxCollider*>(&c);
            if (mover && box) {
                MovingBox moving(*box, *mover, slide, spin);
                SeeMoving(moving, o, w, solid, z);
                continue;
            }
        }
        LaneSight& sight = _sight[c.physicsId()];
        if (sight.pose.position != b.pose.position || sight.pose.rotation != b.pose.rotation || sight.min != b.min ||
            sight.max != b.max) {
            sight.pose = b.pose;
            sight.min = b.min;
            sight.max = b.max;
            sight.entry.fill(NAN);
        }
        sight.seen = _look;
        float thinHazard = NAN;
        if (w < 0 && holes) {
            float lo = std::max(b.min.y, _eyeY + LOW_RAY), hi = std::min(b.max.y, _eyeY + kChest);
            bool eyed = false;
            for (float eye : kEyes) eyed |= _eyeY + eye >= b.min.y && _eyeY + eye <= b.max.y;
            if (!eyed && lo <= hi) thinHazard = (lo + hi) * 0.5f;
        }
        for (std::size_t lane = 0; lane < LANES; ++lane)
            for (std::size_t wi = 0; wi < WIDTHS; ++wi) {
                if (w > 0 && kWidths[wi] != 0) continue;
                float x = kLanes[lane] + kWidths[wi];
                if (x < b.min.x || x > b.max.x) continue;
                for (std::size_t e = 0; e < LINE_RAYS; ++e) {
                    float y;
                    if (e < EYES) {
                        if (w > 0 && kEyes[e] == LOW_RAY) continue;
                        y = _eyeY + kEyes[e];
                        if (y < b.min.y || y > b.max.y) continue;
                    } else {
                        // A thin hazard across the hero's chest (a laser gate's beam) lies between
                        // the eyes: on the endless road, look at its own height. (Story levels keep
                        // their tuned play without it.)
                        if (std::isnan(thinHazard)) continue;
                        y = thinHazard;
                    }
                    float d = LaneDistance(sight, (lane * WIDTHS + wi) * LINE_RAYS + e, c, {x, y, z});
                    if (d < 0) continue;
                    auto& seen = _seen[lane];
                    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.object == &o; });
                    if (it == seen.end()) seen.push_back({&o, w, d, solid});
                    else it->distance = std::min(it->distance, d);
                }
            }
    }
    // What has fallen behind, or gone, is forgotten now and then.
    if (_look % 120 == 0) std::erase_if(_sight, [&](const auto& e) { return _look - e.second.seen > 120; });

    // On the endless road, a wall just ahead in a lane the hero would have to cross on its way:
    // running across its face pins the hero against it (the push forward holds it there), so such
    // a lane is as good as blocked. The hero covers about as much ground forward as sideways while
    // it steers. (Story levels keep their tuned play without it.)
    std::array<float, LANES> nearSolid;
    nearSolid.fill(kNever);
    for (std::size_t lane = 0; lane < LANES; ++lane)
        for (const Seen& s : _seen[lane])
            if (s.solid) nearSolid[lane] = std::min(nearSolid[lane], s.distance - kBehind);
    for (std::size_t lane = 0; lane < LANES; ++lane) {
        float x = kLanes[lane];
        float score = -std::abs(x - p.x) * 0.4f;
        for (std::size_t k = 0; k < LANES && holes; ++k) {
            float kx = kLanes[k];
            float across = std::abs(kx - p.x);
            if (across < 0.3f || (kx - p.x) * (x - kx) < 0 || std::abs(x - p.x) < across) continue;  // not on the way
            if (nearSolid[k] < across + CROSS_MARGIN) score -= 100;
        }
        for (float bx : beams) {
            score -= 100 * std::max(0.0f, 1.0f - std::abs(x - bx) / BEAM_CLEARANCE);
            // Across the beam: getting there means running through it.
            if ((x - bx) * (p.x - bx) < 0) score -= 40;
        }
        if (holes) {
            // The hero's width over the samples: any of them open is a fall.
            float nearestHole = -1;
            for (std::size_t i = 0; i < hole.size(); ++i)
                if (hole[i] >= 0 && std::abs(-2.7f + 0.3f * float(i) - x) <= 0.45f && (nearestHole < 0 || hole[i] < nearestHole))
                    nearestHole = hole[i];
            if (nearestHole >= 0) {
                // A fall ends the run; a mine or a beam costs a life: a gap is worse than any two
                // of them together at the same distance.
                float near = 1.0f - nearestHole / LOOK_AHEAD;
                score -= HOLE_WORTH * near * near;
            }
        }
        for (const Seen& s : _seen[lane]) {
            float near = 1.0f - s.distance / LOOK_AHEAD;
            float w = s.worth;
            if (w > 0) {
                // Worth more the better the lane lines up with it (bullets fly straight).
                float off = std::abs(s.object->transform().position().x - x);
                w *= std::max(0.15f, 1.0f - off / 1.2f);
                // A drone holding its distance at the far end of the firing zone never comes
                // closer: it is as good a target there as a near one.
                if (IsDrone(*s.object)) near = std::max(near, DRONE_REACH);
                score += w * near;
            } else {
                score += w * near * near * 2;
            }
        }
        if (score > bestScore + 1e-3f) bestScore = score, best = x;
    }
    return best;
}

void Autoplay::LiftStick() {
    if (_stickDown) Input::QueuePointer(PointerPhase::Up, kStickFinger, _stickPx);
    _stickDown = false;
}

Joystick* Autoplay::ShownJoystick() {
    // The sticks a scene can show are there from its load, hidden.
    if (!_sticksFound) {
        _sticksFound = true;
        for (auto& o : gameObject().scene().objects())
            if (auto* j = o->GetComponent<Joystick>()) _sticks.emplace_back(j);
    }
    for (auto& r : _sticks)
        if (Joystick* j = r.get(); j && j->isActiveAndEnabled()) return j;
    return nullptr;
}

glm::vec2 Autoplay::ChooseFlightTarget(GameObject& hero) const {
    static constexpr std::array<float, 7> xs{-4.5f, -3.f, -1.5f, 0.f, 1.5f, 3.f, 4.5f};
    static constexpr std::array<float, 7> ys{1.8f, 3.2f, 4.6f, 6.f, 7.4f, 8.8f, 10.2f};
    static constexpr std::array<glm::vec2, 5> spread{glm::vec2{0, 0}, {-1.1f, 0}, {1.1f, 0}, {0, -0.8f}, {0, 0.8f}};
    // What the hero rides (and so itself) is not in the way.
    const Transform* vehicle = &hero.transform();
    while (vehicle->parent() && vehicle->parent()->parent()) vehicle = vehicle->parent();
    glm::vec3 p = hero.transform().position();
    glm::vec2 best{p.x, p.y};
    float bestScore = -1e9f;
    const GameObject* bestEnemy = nullptr;
    for (float x : xs)
        for (float y : ys) {
            float score = -0.25f * glm::distance(glm::vec2(x, y), glm::vec2(p.x, p.y));
            const GameObject* enemy = nullptr;
            float enemyDistance = 1e9f;
            for (const glm::vec2& d : spread) {
                glm::vec3 from{x + d.x, y + d.y, p.z - 1.0f};
                for (const RaycastHit& h : Physics::RaycastAll(from, {0, 0, 1}, kFlyLookAhead, Physics::AllLayers,
                                                               QueryTriggerInteraction::Collide)) {
                    if (!h.collider || h.collider->gameObject().transform().IsChildOf(*vehicle)) continue;
                    const GameObject& o = h.collider->gameObject();
                    float w = Worth(o);
                    if (w == 0 && !h.collider->isTrigger() && o.CompareTag(Tag::Untagged)) w = -100;
                    if (w == 0 || (w > 0 && d != glm::vec2(0))) continue;
                    float near = 1.0f - h.distance / kFlyLookAhead;
                    score += w > 0 ? w * near : w * near * near;
                    if (o.CompareTag(Tag::Enemy) && h.distance < enemyDistance) enemy = &o, enemyDistance = h.distance;
                }
            }
            if (score > bestScore + 1e-3f) bestScore = score, best = {x, y}, bestEnemy = enemy;
        }
    // A drone fires straight back along its own line: hold the gun (right of the hero's centre)
    // on it with the body just out of that line.
    if (bestEnemy) {
        glm::vec3 e = bestEnemy->transform().position();
        best = {e.x - 0.85f, e.y - 0.35f};
    }
    return best;
}

void Autoplay::Fly(GameObject& hero, Joystick& stick) {
    Lift();
    auto* rect = stick.gameObject().GetComponent<RectLayout>();
    if (!rect) return;
    const Rect& r = rect->screenRect();
    if (r.size().x < 1) return;  // shown this frame: laid out by the next
    glm::vec2 centre = (r.min + r.max) * 0.5f;
    glm::vec3 p = hero.transform().position();
    if (!_stickDown) {
        _stickPx = centre;
        Input::QueuePointer(PointerPhase::Down, kStickFinger, _stickPx);
        _stickDown = true;
        _lastFlyPos = p;
        _flyTarget = {p.x, p.y};
        _flyFrames = 0;
        return;
    }
    if (_flyFrames++ % 3 == 0) _flyTarget = ChooseFlightTarget(hero);
    // The aircraft answers the stick slowly (2 % a step): push past the wanted speed while the
    // speed it has is short of it, as a pilot leads a turn.
    float dt = std::max(Time::deltaTime, 1e-4f);
    glm::vec2 seen = glm::vec2(p.x - _lastFlyPos.x, p.y - _lastFlyPos.y) / dt / 50.0f;
    _lastFlyPos = p;
    glm::vec2 want = glm::clamp((_flyTarget - glm::vec2(p.x, p.y)) * 3.0f, glm::vec2(-10), glm::vec2(10)) / 50.0f;
    glm::vec2 d = glm::clamp(want + (want - seen) * 8.0f, glm::vec2(-1), glm::vec2(1));
    glm::vec2 radius = r.size() * 0.5f * std::max(stick.handleRange, 1e-3f) * 0.98f;
    glm::vec2 at = centre + glm::vec2(d.x * radius.x, -d.y * radius.y);
    if (glm::distance(at, _stickPx) >= 0.5f) {
        _stickPx = at;
        Input::QueuePointer(PointerPhase::Move, kStickFinger, _stickPx);
    }
}

void Autoplay::Lift() {
    if (_down) Input::QueuePointer(PointerPhase::Up, kFinger, {_px, _py});
    _down = _dragging = false;
}

void Autoplay::Click(const std::string& relPath) {
    Level* level = Level::CurrentLevel.get();
    if (!level || !level->_ui) return;
    Input::QueueClick(PathOf(level->_ui->gameObject()) + "/" + relPath);
}

void Autoplay::Finish() {
    _done = true;
    Lift();
    LiftStick();
    if (Engine* e = Engine::Current()) e->report()["autoplay_done"] = true;
}

// The bot's own cost is timed, so a run can tell the game's frame time from the bot's.
void Autoplay::Update() {
    auto start = std::chrono::steady_clock::now();
    Think();
    if (Engine* e = Engine::Current()) {
        auto& spent = e->report()["bot_ms"];
        spent = spent.is_number() ? spent.get<double>() : 0.0;
        spent = spent.get<double>() + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
}

void Autoplay::Think() {
    if (_done) return;
    Level* level = Level::CurrentLevel.get();
    if (!level) return;
    std::string window = level->_ui ? level->_ui->OpenWindow() : std::string();
    if (window != _lastWindow) {
        _lastWindow = window;
        _windowTime = 0;
        _clicked = false;
    }
    if (Adverts::CurrentOverlay().visible) return;  // a player waits the advert out
    if (AnswerReview()) return;
    if (_guideFinger.Update(gameObject().scene(), Time::unscaledDeltaTime)) {
        Lift();
        return;
    }
    if (!window.empty()) {
        Lift();
        LiftStick();
        _windowTime += Time::unscaledDeltaTime;
        if (window == "loading") {
            // Done once the next scene is on its way (an interface may show the view earlier).
            if (SceneManager::LoadPending() || _windowTime > 5) Finish();
            return;
        }
        if (_clicked || _windowTime < WINDOW_DELAY) return;
        _clicked = true;
        if (window == "result") Click("Result/Next");
        else if (window == "pause") Click("Pause/Resume");
        else if (window == "death") {
            // The continue button is shown only while the scene's one continue is left.
            GameObject* cont = GameObject::Find(PathOf(level->_ui->gameObject()) + "/Death/Continue");
            if (cont && cont->activeInHierarchy()) Click("Death/Continue");
            else Finish();  // no continue left: the run ends here, dead
        }
        return;
    }
    // A cut-scene's skip button: watched for a moment, then pressed, as a player in a hurry does.
    if (GameObject* skip = GameObject::Find(SKIP_BUTTON); skip && skip->activeInHierarchy()) {
        if ((_skipSeen += Time::unscaledDeltaTime) > SKIP_DELAY && !_skipped) {
            _skipped = true;
            Input::QueueClick(SKIP_BUTTON);
        }
    }
    GameObject* hero = level->Hero();
    if (!hero || !hero->activeInHierarchy()) return;
    if (auto* d = hero->GetComponent<HeroDestroyer>(); d && d->IsDie()) return;
    if (Joystick* stick = ShownJoystick()) {
        Fly(*hero, *stick);
        return;
    }
    LiftStick();
    Steer(*hero);
}

// The review question pauses the game over whatever is on screen: say yes, let the review flow
// run a moment, then close the window.
bool Autoplay::AnswerReview() {
    GameObject* question = GameObject::Find(REVIEW_QUESTION);
    if (!question || !question->activeInHierarchy()) {
        _reviewTime = 0;
        return false;
    }
    Lift();
    float before = _reviewTime;
    _reviewTime += Time::unscaledDeltaTime;
    const std::string panel = std::string(REVIEW_QUESTION) + "/Panel/";
    if (before < WINDOW_DELAY && _reviewTime >= WINDOW_DELAY) {
        GameObject* yes = GameObject::Find(panel + "Yes");
        Input::QueueClick(panel + (yes && yes->activeInHierarchy() ? "Yes" : "Close"));
    } else if (before < 2 * WINDOW_DELAY && _reviewTime >= 2 * WINDOW_DELAY) {
        Input::QueueClick(panel + "Close");
    }
    return true;
}

// Floor under `x` beside the hero and over the next few units (where a step aside lands).
bool Autoplay::FloorAhead(const GameObject& hero, float x) {
    glm::vec3 p = hero.transform().position();
    for (float d : {0.0f, 1.2f, 2.5f})
        if (!Physics::Raycast({x, p.y + 0.3f, p.z + d}, {0, -1, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            return false;
    return true;
}

void Autoplay::Steer(GameObject& hero) {
    // The finger moves on a grid of 1/64 pixel from a whole-pixel start: every drag on it is
    // exact in floats at any screen size, so the hero follows the same drag whatever the size
    // (a fraction of the width rounded differently on each, and the same seed played another run).
    glm::vec2 screen = Input::screenSize();
    if (!_down) {
        _px = _startPx = std::round(screen.x * 0.5f);
        _py = std::round(screen.y * 0.55f);
        Input::QueuePointer(PointerPhase::Down, kFinger, {_px, _py});
        _down = true;
        return;
    }
    if (!_dragging) {
        // Past the drag threshold, so the surface takes the finger as a drag.
        _px += std::round(screen.x * 0.03f);
        _startPx = _px;
        Input::QueuePointer(PointerPhase::Move, kFinger, {_px, _py});
        _dragging = true;
        return;
    }
    // Held up by something the rays missed (a corner of a wall): step aside towards the middle.
    float z = hero.transform().position().z;
    // The endless road moves the world back under the hero: that is no lack of progress.
    if (z < _progressZ - 5.0f) _progressZ = z;
    if (z > _progressZ + 1.0f) {
        _progressZ = z;
        _stuckTime = 0;
    } else if ((_stuckTime += Time::deltaTime) > 0.6f) {
        float x = hero.transform().position().x;
        _escapeX = x > 0 ? x - 1.8f : x + 1.8f;
        // On the endless road the step aside must land on floor: stepping blindly it dropped the
        // hero through a missing tile. The other side, else the middle lane, which always stays.
        const Level* level = Level::CurrentLevel.get();
        if (level && level->IsSurvival() && !FloorAhead(hero, _escapeX)) {
            float other = x > 0 ? x + 1.8f : x - 1.8f;
            _escapeX = std::abs(other) <= HeroMover::_moveXRestriction && FloorAhead(hero, other) ? other : 0.0f;
        }
        _escapeTime = 0.8f;
        _stuckTime = 0;
    }
    if (_escapeTime > 0) {
        _escapeTime -= Time::deltaTime;
        _targetX = _escapeX;
    } else {
        _targetX = ChooseLane(hero);
    }
    float error = _targetX - hero.transform().position().x;
    // The drag's reach follows the player's sensitivity setting.
    float unitsPerPixel = HeroMover::PIXELS_TO_UNITS;
    if (auto* m = hero.GetComponent<HeroMover>(); m && m->VelocityXMultiplier() > 0) unitsPerPixel *= m->VelocityXMultiplier();
    float step = std::round(std::clamp(error / unitsPerPixel, -kMaxPixelsPerFrame, kMaxPixelsPerFrame) * 64.0f) / 64.0f;
    float reach = std::floor((HeroMover::_moveXRestriction + 0.5f) / unitsPerPixel);
    float next = std::clamp(_px + step, std::max(1.0f, _startPx - reach), std::min(screen.x - 1, _startPx + reach));
    if (std::abs(next - _px) >= 0.5f) {
        _px = next;
        Input::QueuePointer(PointerPhase::Move, kFinger, {_px, _py});
    }
}

}  // namespace rs
