#include "game/track/RoadGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/services/Analytics.h"
#include "game/enemies/DroneMover.h"
#include "game/level/CameraController.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"
#include "game/level/Trigger.h"
#include "game/survival/SurvivalLogic.h"
#include "game/track/FonChanger.h"
#include "game/track/RoadPart.h"


#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rs {
RS_REGISTER(RoadGenerator)

void RoadGenerator::Reflect(TypeBuilder<RoadGenerator>& t) {
    t.Required(RS_FIELD(_survivalLogic))
        .Field(RS_FIELD(_roadParts))
        .Field(RS_FIELD(_trees))
        .Field(RS_FIELD(_decorations))
        .Field(RS_FIELD(_seasonPartsCount))
        .Field(RS_FIELD(_seasonRoadLenght))
        .Field(RS_FIELD(_seasonsCount))
        .Required(RS_FIELD(_changerFon))
        .Required(RS_FIELD(_bridge))
        .Field(RS_FIELD(_seasonCangeDistance))
        .Field(RS_FIELD(_zPosition))
        .Field(RS_FIELD(_yPosition))
        .Field(RS_FIELD(_changePhysicRoad))
        .Field(RS_FIELD(_seasonIndex))
        .Field(RS_FIELD(_entersCount))
        .Field(RS_FIELD(_yearsCount))
        .Field(RS_FIELD(_trash))
        .Field(RS_FIELD(_trashRoads));
}

namespace {
void Compact(std::vector<Ref<GameObject>>& list) {
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r.get() || r->isDestroying(); });
}

glm::quat TurnY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
}  // namespace

// ---- scene start ------------------------------------------------------------------------

void RoadGenerator::Start() {
    SubscribeDeathLogger();
    if (Level* level = Level::CurrentLevel.get()) level->ContiuneAction += [this] { SubscribeDeathLogger(); };
}

void RoadGenerator::SubscribeDeathLogger() {
    Level* level = Level::CurrentLevel.get();
    if (!level) return;
    if (HeroDestroyer* d = level->HeroDestroyer()) {
        Ref<RoadGenerator> self(this);
        d->DieAction += [self] {
            if (RoadGenerator* g = self.get()) g->LogSeason();
        };
    }
}

void RoadGenerator::LogSeason() const {
    std::string season = "Season_" + std::to_string(_seasonIndex);
    std::string year = "Year_" + std::to_string(_yearsCount);
    Analytics::LogEvent(season, season, 0);
    Analytics::LogEvent(year, year, 0);
}

void RoadGenerator::LateUpdate() {
    if (Engine* e = Engine::Current()) {
        e->report()["season"] = _seasonIndex;
        e->report()["year"] = _yearsCount;
    }
    RemovePassedDrones();
    LayShadowsOnTheRoad();
}

void RoadGenerator::OnDestroy() { Render::SetShadowPlane(0); }

// Shadows are drawn flat on one level plane. The road drops at each bridge, so the plane follows
// the road under the hero; else they float above the road (or hide under it) from season 2 on.
// Over a gap, or in the air far above the road, the plane stays where it was.
void RoadGenerator::LayShadowsOnTheRoad() {
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    if (!hero) return;
    for (const RaycastHit& h : Physics::RaycastAll(hero->transform().position(), {0, -1, 0}, SHADOW_GROUND_REACH,
                                                   Physics::AllLayers, QueryTriggerInteraction::Ignore))
        if (h.collider->gameObject().CompareTag(Tag::Road)) {
            Render::SetShadowPlane(h.point.y);
            return;
        }
}

// A drone let go at a shift hovers where it was; once the camera has passed it, it is out of
// sight for good and goes (no kill).
void RoadGenerator::RemovePassedDrones() {
    if (_releasedDrones.empty()) return;
    Compact(_releasedDrones);
    Level* level = Level::CurrentLevel.get();
    CameraController* cam = level ? level->_camera.get() : nullptr;
    if (!cam) return;
    float behind = cam->transform().position().z - BEHIND_CAMERA_DRONE;
    std::erase_if(_releasedDrones, [&](const Ref<GameObject>& d) {
        if (d->transform().position().z >= behind) return false;
        Destroy(d.get());
        return true;
    });
}

// Road pieces left far behind still ran their enemies, hazards and lasers and stood in every
// physics query until the next shift pruned them.
void RoadGenerator::RestPassedRoads() {
    Level* level = Level::CurrentLevel.get();
    CameraController* cam = level ? level->_camera.get() : nullptr;
    if (!cam) return;
    const float behind = cam->transform().position().z - BEHIND_CAMERA_REST;
    const float roadLength = std::max(SEGMENT_LENGTH, _seasonCangeDistance.z);
    for (auto& r : _trashRoads) {
        GameObject* g = r.get();
        if (g && g->activeSelf() && !g->isDestroying() && g->transform().position().z + roadLength < behind) g->SetActive(false);
    }
}

// ---- placing ----------------------------------------------------------------------------

void RoadGenerator::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(Tag::Player)) PlaceSegment();
}

void RoadGenerator::PlaceSegment() {
    const int L = std::max(_seasonRoadLenght, 1);
    const int P = std::max(_seasonPartsCount, 1);
    ++_entersCount;
    _zPosition += SEGMENT_LENGTH;
    transform().setPosition({0, _yPosition, _zPosition - AHEAD});

    GameObject* physicRoad = _changePhysicRoad.get();
    if (_entersCount < L * _seasonIndex) {
        if (physicRoad) physicRoad->transform().setPosition({0, _yPosition, _zPosition});
    } else {
        GameObject* bridge = Instantiate(*_bridge, {0, _yPosition, _zPosition}, glm::quat(1, 0, 0, 0));
        if (auto* trigger = bridge->GetComponentInChildren<Trigger>(true)) trigger->SetTriggerable(this);
        _trashRoads.emplace_back(bridge);
        ++_seasonIndex;
        if (_seasonIndex > _seasonsCount) {
            Log::Message("Now");
            _seasonIndex = 1;
            _entersCount %= L;
            ++_yearsCount;
        }
        _zPosition += _seasonCangeDistance.z;
        _yPosition += _seasonCangeDistance.y;
        if (physicRoad) physicRoad->transform().setPosition({0, _yPosition, _zPosition + 500});
    }

    int first = P * (_seasonIndex - 1);
    int index = Random::Range(first, first + P);
    if (index >= 0 && index < int(_roadParts.size()))
        if (GameObject* tpl = _roadParts[std::size_t(index)].get()) {
            // Hardness goes on before the copy wakes, so its start sees it.
            GameObject* part = Instantiate(*tpl, {0, _yPosition, _zPosition}, glm::quat(1, 0, 0, 0));
            if (auto* road = part->GetComponent<RoadPart>()) {
                road->SetPeriodicity(_yearsCount);
                road->SetLevelHard(_yearsCount);
            }
            _trashRoads.emplace_back(part);
            for (DroneMover* d : part->GetComponentsInChildren<DroneMover>(true)) _drones.push_back({d, part});
        }

    int m = _entersCount % L;
    if (m == 3 && physicRoad) physicRoad->SetActive(true);
    else if (m == 2) _changerFon->PlayNextAnimation(true);
    else if (m == 1 && physicRoad) physicRoad->SetActive(false);

    RestPassedRoads();

    int z0 = int(_zPosition) + 75;
    if (!_trees.empty()) {
        std::size_t i = std::size_t(std::max(0, _seasonIndex + _seasonsCount * (_yearsCount % 2) - 1)) % _trees.size();
        if (GameObject* tpl = _trees[i].get()) SpawnTree(TREES_PER_SEGMENT, *tpl, z0);
    }
    if (!_decorations.empty()) {
        std::size_t i = std::size_t(_seasonIndex - 1) % _decorations.size();
        if (GameObject* tpl = _decorations[i].get()) SpawnDecoration(DECORATIONS_PER_SEGMENT, *tpl, z0);
    }
}

void RoadGenerator::SpawnTree(int count, GameObject& tpl, int z0) { Scatter(count, tpl, z0, 10, 40, -25, 10); }
void RoadGenerator::SpawnDecoration(int count, GameObject& tpl, int z0) { Scatter(count, tpl, z0, 10, 50, -15, 15); }

void RoadGenerator::Scatter(int count, GameObject& tpl, int z0, int bMin, int bMax, int cMin, int cMax) {
    int a = Random::Range(0, 360);
    float h = _seasonCangeDistance.y * float(_seasonIndex - 1) + _seasonCangeDistance.y * float(_seasonsCount * _yearsCount);
    for (int i = 0; i < count; ++i) {
        int b = Random::Range(bMin, bMax);
        int c = Random::Range(cMin, cMax);
        int d = Random::Range(z0, z0 + 50);
        glm::vec3 at{i % 2 == 0 ? float(b) : -float(b), h + float(c), float(d)};
        _trash.emplace_back(Instantiate(tpl, at, TurnY(float(a * (i + 1)))));
    }
}

// ---- the world shift --------------------------------------------------------------------

void RoadGenerator::OnTrigger(Collider& inputCollider, int triggerIndex) {
    if (triggerIndex != 1 || _trashIsDeleted || !inputCollider.gameObject().CompareTag(Tag::Player)) return;
    StartShift();
}

void RoadGenerator::StartShift() {
    if (_trashIsDeleted) return;
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    if (!hero) return;
    _trashIsDeleted = true;
    StartRoutine(DeleteTrash());
    StartRoutine(AllMoveToStart(hero->transform().position().z));
    DroneMover::DeltaDistance = 0;
}

std::size_t RoadGenerator::LiveRoads() const {
    return std::size_t(std::count_if(_trashRoads.begin(), _trashRoads.end(), [](auto& r) { return r.get() && !r->isDestroying(); }));
}
std::size_t RoadGenerator::LiveDrones() const {
    return std::size_t(std::count_if(_drones.begin(), _drones.end(), [](auto& d) {
        return d.drone.get() && !d.drone->gameObject().isDestroying();
    }));
}
std::size_t RoadGenerator::LiveTrash() const {
    return std::size_t(std::count_if(_trash.begin(), _trash.end(), [](auto& r) { return r.get() && !r->isDestroying(); }));
}

// Old scenery and roads go once they are out of sight: past the newest ones kept, and wholly
// behind the camera (a segment by its far end). What is ahead or in view is never removed, so
// no hole opens under or before the hero.
Routine RoadGenerator::DeleteTrash() {
    Compact(_trash);
    Compact(_trashRoads);
    float behind = transform().position().z;  // no camera: behind the volume is behind the hero
    if (Level* level = Level::CurrentLevel.get()) behind = level->_camera->transform().position().z;
    behind -= 10;
    float roadLength = std::max(SEGMENT_LENGTH, _seasonCangeDistance.z);
    auto prune = [&](std::vector<Ref<GameObject>>& list, std::size_t keep, float extent) {
        std::size_t old = list.size() > keep ? list.size() - keep : 0;
        std::vector<Ref<GameObject>> kept;
        kept.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            GameObject* g = list[i].get();
            if (i < old && g->transform().position().z + extent < behind) Destroy(g);
            else kept.push_back(list[i]);
        }
        list = std::move(kept);
    };
    prune(_trash, KEEP_TRASH, 0);
    prune(_trashRoads, KEEP_ROADS, roadLength);
    co_await WaitSeconds{SHIFT_GUARD_SECONDS};
    _trashIsDeleted = false;
}

Routine RoadGenerator::AllMoveToStart(float distance) {
    // After this frame's physics and updates and before it is drawn: everyone moves at once.
    co_await NextFrame{};
    MoveBack(distance);
}

void RoadGenerator::MoveBack(float distance) {
    const glm::vec3 back{0, 0, -distance};
    auto move = [&](GameObject* g) {
        if (g) g->transform().setPosition(g->transform().position() + back);
    };
    Compact(_trash);
    Compact(_trashRoads);
    for (auto& r : _trash) move(r.get());
    for (auto& r : _trashRoads) move(r.get());
    Compact(_releasedDrones);
    for (auto& r : _releasedDrones) move(r.get());
    move(_changePhysicRoad.get());
    _zPosition -= distance;
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    MoveDrones(distance, hero ? hero->transform().position().z : distance);
    if (level) {
        move(hero);
        move(&level->_camera->gameObject());
    }
    move(&gameObject());
    _survivalLogic->AddDeltaRelocation(distance);
}

// A drone still waiting in its segment moves with the segment. A woken one left its segment to
// chase the hero, so nothing else would ever move or remove it: behind the hero it can never be
// met again and goes (no kill, no death effect); ahead it moves with the world, and once its own
// segment has been pruned it stops chasing and hovers where it is until the camera has passed it.
// So no drone chases for longer than about one season.
void RoadGenerator::MoveDrones(float distance, float heroZ) {
    std::erase_if(_drones, [](const PlacedDrone& d) { return !d.drone.get() || d.drone->gameObject().isDestroying(); });
    std::vector<PlacedDrone> kept;
    kept.reserve(_drones.size());
    for (PlacedDrone& d : _drones) {
        DroneMover* drone = d.drone.get();
        if (!drone->CanMove()) {
            kept.push_back(d);
            continue;
        }
        GameObject& go = drone->gameObject();
        glm::vec3 p = go.transform().position();
        if (p.z < heroZ) {
            Destroy(&go);
            continue;
        }
        go.transform().setPosition({p.x, p.y, p.z - distance});
        GameObject* segment = d.segment.get();
        if (segment && !segment->isDestroying()) {
            kept.push_back(d);
            continue;
        }
        drone->Release();
        _releasedDrones.emplace_back(&go);
    }
    _drones = std::move(kept);
}

}  // namespace rs
