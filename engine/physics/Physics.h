#pragma once
// Physics: scene-level queries and settings over the one physics world of the running engine.
// Layer masks are bit sets of layers 0–31 (LayerMask::GetMask builds them from names).
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

using phys::QueryTriggerInteraction;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

// A collider met by a bounds query: its box in the world and the pose of what carries it.
struct ColliderBounds {
    Collider* collider = nullptr;
    glm::vec3 min{0}, max{0};
    phys::Pose pose;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries that say UseGlobal see trigger colliders (a setting of the running engine).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Rays of one direction and length from many origins, for what Raycast would hit from each
    // (no collider: nothing), at a fraction of the cost of casting them one by one.
    static std::vector<RaycastHit> RaycastEach(std::span<const glm::vec3> origins, const glm::vec3& direction,
                                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders whose box in the world overlaps [min, max], in creation order. Boxes only: a cheap
    // first pass that picks what is worth an exact test.
    static std::vector<ColliderBounds> OverlapBounds(const glm::vec3& min, const glm::vec3& max, int layerMask = AllLayers,
                                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A ray against one collider as if nothing else were there (the hit RaycastAll gives for it).
    static bool RaycastCollider(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction,
                                RaycastHit& hit, float maxDistance = Infinity);

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // One physics step with its contact callbacks; the engine runs it on every fixed step.
    static void Simulate(float dt);
    // The world of the running engine, for engine code and tests.
    static phys::PhysicsWorld& world();
};

struct LayerMask {
    static int NameToLayer(std::string_view name);     // -1 when unknown
    static std::string LayerToName(int layer);          // "" when unnamed
    static int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
};

}  // namespace rs
