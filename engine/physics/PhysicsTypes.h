#pragma once
// Plain values shared by the physics world and the components built on it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace rs::phys {

// Ids increase in creation order and are never reused, so sorting by id gives the same order on
// every run. 0 means "none".
using BodyId = std::uint32_t;
using ColliderId = std::uint32_t;
using JointId = std::uint32_t;

struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

enum class ShapeType { Box, Sphere, Capsule, ConvexMesh };

// A collider's shape in its own frame. `center` and the sizes are in the collider's local units;
// `scale` is the frame's scale, applied when the shape is built.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 center{0};
    glm::vec3 size{1};          // box: full extents
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule: end to end, caps included
    int direction = 1;          // capsule axis: 0 x, 1 y, 2 z
    std::vector<glm::vec3> points;  // convex mesh: hull points
    glm::vec3 scale{1};
};

// Combined by averaging, the way designers expect a bouncy ball on a dull floor to still bounce.
struct Material {
    float friction = 0.6f;
    float bounciness = 0.0f;
};

struct ColliderDesc {
    ShapeDesc shape;
    BodyId body = 0;      // 0: a static collider with no body
    Pose pose;            // world pose for a static collider, pose relative to the body otherwise
    bool isTrigger = false;
    Material material;
    int layer = 0;
    std::uint64_t user = 0;  // opaque to the world; the component layer maps it back
};

struct BodyDesc {
    Pose pose;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    std::uint64_t user = 0;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Which axes a body may not move along / turn about.
enum Constraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    ColliderId collider = 0;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
};

// A collider whose box in the world meets a bounds query, with the pose of the Bullet object
// carrying it: the same pose and box on a later query mean it has not moved.
struct BoundsHit {
    ColliderId collider = 0;
    glm::vec3 min{0}, max{0};
    Pose pose;
};

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};  // points from collider b towards collider a of the event
    float separation = 0;  // <= 0 while touching
};

// A dynamic body still awake after a step, with the pose the step left it in.
struct MovedBody {
    BodyId id = 0;
    std::uint64_t user = 0;
    Pose pose;
};

enum class ContactEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// One contact event between colliders a and b (a has the lower id unless a sweep found the pair).
struct ContactEvent {
    ContactEventType type;
    ColliderId a = 0;
    ColliderId b = 0;
    // Collision events: points in world space, and velocity of b minus velocity of a before the step.
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;
    glm::vec3 relativeVelocity{0};
    // The colliders' user values, so a mirror need not look the ids up (0 on events that end
    // contacts when a collider is removed).
    std::uint64_t userA = 0, userB = 0;
};

struct JointLimits {
    bool use = false;
    float min = 0;  // degrees
    float max = 0;
};

enum class JointType { Hinge, ConeTwist, Fixed };

struct JointDesc {
    JointType type = JointType::Fixed;
    BodyId bodyA = 0;
    BodyId bodyB = 0;          // 0: fixed to the world
    glm::vec3 anchor{0};        // in body A's frame
    glm::vec3 axis{1, 0, 0};    // in body A's frame
    JointLimits limits;         // hinge angle
    float swing1 = 45, swing2 = 45, twist = 20;  // cone-twist, degrees
    float breakForce = INFINITY;  // newtons; infinite never breaks
};

}  // namespace rs::phys
