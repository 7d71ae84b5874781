#pragma once
// RoadGenerator: builds the endless road of the survival mode ahead of the hero and clears it
// behind. Its own trigger volume leapfrogs ahead: each time the hero enters it, one 50-unit
// segment is placed 100 units beyond the volume's new place, with trees and decorations on both
// sides. Seasons of L segments use their own templates and end in a bridge that lifts or drops
// the road; after the last season a new year starts and every segment gets harder.
//
// Crossing a bridge (its Trigger reports index 1) shifts the world back so the hero's z returns
// near zero. The shift moves the live road, its scenery, the hero, the camera and this volume by
// the same distance inside one frame, after the frame's physics and before it is drawn, so no
// frame shows a jump and every object keeps its state (a picked crystal stays picked, a hurt
// enemy stays hurt, a segment placed a moment ago moves with the rest). Pruning at a shift
// removes only what lies wholly behind the camera, so nothing in view or ahead ever vanishes.
// Woken drones, which leave their segment to chase the hero, are settled at each shift too (see
// MoveDrones), so they cannot pile up on an endless road.
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <vector>

namespace rs {

class SurvivalLogic;
class FonChanger;
class DroneMover;

class RoadGenerator : public Triggerable {
    RS_COMPONENT(RoadGenerator)
public:
    static constexpr float SEGMENT_LENGTH = 50;
    static constexpr float AHEAD = 100;  // a segment goes this far beyond the volume's new place
    static constexpr int TREES_PER_SEGMENT = 3;
    static constexpr int DECORATIONS_PER_SEGMENT = 2;
    static constexpr int KEEP_TRASH = 25;
    static constexpr int KEEP_ROADS = 5;
    static constexpr float SHIFT_GUARD_SECONDS = 2;
    // What stays behind the camera when pruning: the camera sees a few units behind itself.
    static constexpr float BEHIND_CAMERA_MARGIN = 60;
    // A drone let go at a shift goes once it is this far behind the camera.
    static constexpr float BEHIND_CAMERA_DRONE = 5;
    // A road piece whose far end is this far behind the camera rests (switched off) until it is
    // pruned: nothing on it can be seen or reach the hero again.
    static constexpr float BEHIND_CAMERA_REST = 60;

    Ref<SurvivalLogic> _survivalLogic;
    std::vector<Ref<GameObject>> _roadParts;
    std::vector<Ref<GameObject>> _trees;
    std::vector<Ref<GameObject>> _decorations;
    int _seasonPartsCount = 1;
    int _seasonRoadLenght = 10;
    int _seasonsCount = 1;
    Ref<FonChanger> _changerFon;
    Ref<GameObject> _bridge;
    glm::vec3 _seasonCangeDistance{0};
    float _zPosition = 50;
    float _yPosition = 0;
    Ref<GameObject> _changePhysicRoad;
    int _seasonIndex = 1;
    int _entersCount = 0;
    int _yearsCount = 0;
    std::vector<Ref<GameObject>> _trash;
    std::vector<Ref<GameObject>> _trashRoads;

    static void Reflect(TypeBuilder<RoadGenerator>& t);

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void OnTriggerEnter(Collider& other) override;

    // One placement, as when the hero enters the volume (tests and benchmarks drive it directly).
    void PlaceSegment();
    // The world shift by the hero's current z (as a bridge crossing starts it).
    void StartShift();

    int SeasonIndex() const { return _seasonIndex; }
    int YearsCount() const { return _yearsCount; }
    int EntersCount() const { return _entersCount; }
    bool ShiftInProgress() const { return _trashIsDeleted; }
    // Live road objects and scenery (after removing those already gone).
    std::size_t LiveRoads() const;
    std::size_t LiveTrash() const;
    // Drones that came with placed segments and still wait in them or chase the hero.
    std::size_t LiveDrones() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static constexpr float SHADOW_GROUND_REACH = 30;
    void LayShadowsOnTheRoad();
    void SpawnTree(int count, GameObject& tpl, int z0);
    void SpawnDecoration(int count, GameObject& tpl, int z0);
    void Scatter(int count, GameObject& tpl, int z0, int bMin, int bMax, int cMin, int cMax);
    void LogSeason() const;
    void SubscribeDeathLogger();
    Routine DeleteTrash();
    Routine AllMoveToStart(float distance);
    void MoveBack(float distance);
    void MoveDrones(float distance, float heroZ);
    void RemovePassedDrones();
    void RestPassedRoads();

    struct PlacedDrone {
        Ref<DroneMover> drone;
        Ref<GameObject> segment;
    };
    std::vector<PlacedDrone> _drones;
    std::vector<Ref<GameObject>> _releasedDrones;

    bool _trashIsDeleted = false;
};

}  // namespace rs
