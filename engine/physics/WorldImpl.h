#pragma once
// Internals of PhysicsWorld shared by its .cpp files. Not for use outside engine/physics.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <map>
#include <unordered_map>
#include <memory>
#include <string_view>
#include <vector>

namespace rs::phys {

struct ColliderRec;
struct BodyRec;

// Hung on every Bullet collision object through its user pointer.
struct ObjInfo {
    BodyId body = 0;       // owning body, also for a trigger that follows a body
    BodyRec* rec = nullptr;  // that body's record, so contact collection looks nothing up
    bool trigger = false;  // no contact response
    bool dynamic = false;  // a non-kinematic body
    int layer = 0;
    std::vector<ColliderRec*> children;  // compound child index -> collider
    ColliderRec* sole = nullptr;          // the only child, kept beside the list for contact collection
    void SetChildren(std::vector<ColliderRec*> list) {
        children = std::move(list);
        sole = children.size() == 1 ? children[0] : nullptr;
    }
    ColliderRec* child(int index) const {
        if (sole) return sole;
        return index >= 0 && std::size_t(index) < children.size() ? children[std::size_t(index)] : nullptr;
    }
};

struct ColliderRec {
    ColliderId id = 0;
    ColliderDesc desc;
    bool enabled = true;
    bool pending = false;  // its object is made but not yet in Bullet
    std::unique_ptr<btCollisionShape> shape;  // the collider's own shape, centred in its frame
    // A collider that is not part of its body's Bullet object (static, or a trigger on a body
    // with solid colliders) lives in an object of its own.
    std::unique_ptr<btCompoundShape> wrap;   // shape offset by its centre, when there is one
    std::unique_ptr<btCollisionObject> object;
    ObjInfo info;
    btTransform centre = btTransform::getIdentity();  // shape frame in the collider frame
};

struct BodyRec {
    BodyId id = 0;
    BodyDesc desc;
    unsigned freeze = 0;
    bool continuous = true;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    ObjInfo info;
    std::vector<ColliderId> colliders;  // attached, in id order
    std::vector<ColliderRec*> followers;  // those in objects of their own, moved with the body
    bool inWorld = false;
    bool triggerBody = false;  // its Bullet object carries only trigger colliders
    btTransform prevPose = btTransform::getIdentity();  // kinematic: pose at the last step
    btVector3 preVel{0, 0, 0};
    btVector3 earlierVel{0, 0, 0};  // at the start of the step before
    btVector3 preStepOrigin{0, 0, 0};
    float minExtent = 0.1f;  // smallest half extent, for continuous collision
};

struct JointRec {
    JointId id = 0;
    JointDesc desc;
    std::unique_ptr<btTypedConstraint> c;
    bool broken = false;
};

struct PairRec {
    ColliderId a, b;
    bool trigger;
    ColliderId sortA;  // ordering: (sortA, frac, sortB)
    float frac;
    ColliderId sortB;
    std::uint32_t first = 0, count = 0;
    glm::vec3 relVel{0};
    bool awake = true;  // a dynamic side is awake; resting pairs do not repeat their stay
    std::uint64_t userA = 0, userB = 0;
};

inline std::uint64_t Key(ColliderId a, ColliderId b) { return (std::uint64_t(a) << 32) | b; }

class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    // Bullet's pools hold 4,096 contact manifolds and algorithms (about 4 MB, every page touched
    // to thread the free list); the levels peak under 100 of each. Past the pool Bullet allocates
    // from the heap, so a busier scene still works.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    std::map<BodyId, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> bodyList;  // the same in id order, walked every step
    std::map<ColliderId, std::unique_ptr<ColliderRec>> colliders;
    std::map<JointId, std::unique_ptr<JointRec>> joints;
    // Id -> record for constant-time lookups; the maps keep id order. Hashed, not indexed: ids
    // are never reused, so a table indexed by id would grow with every collider ever made.
    std::unordered_map<BodyId, BodyRec*> bodyById;
    std::unordered_map<ColliderId, ColliderRec*> colliderById;
    std::uint32_t nextBody = 1, nextCollider = 1, nextJoint = 1;
    float lastDt = 0.02f;
    std::uint32_t layerRevision = 0;

    std::vector<ContactEvent> events;
    std::vector<ContactPoint> contactBuf;
    std::vector<JointId> broken;
    std::vector<std::uint64_t> prevTriggers, prevCollisions;  // sorted pair keys
    std::vector<PairRec> pairs;      // scratch
    std::vector<PairRec> pairScratch;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairOrder;  // scratch: pair key, index in pairs
    std::vector<std::uint64_t> curTriggers, curCollisions;  // scratch
    std::vector<MovedBody> moved;

    // Static colliders added one after another (a scene loading) wait here and go into Bullet
    // together, in an order that keeps its box tree balanced: in the order they come, a level
    // laid out along its length makes the tree a chain, and each insertion walks all of it.
    std::vector<ColliderRec*> pendingStatics;
    void AddPendingStatics();

    Impl();
    ~Impl();

    BodyRec* body(BodyId id) const;
    ColliderRec* collider(ColliderId id) const;

    void BuildShape(ColliderRec& c);
    void RebuildBody(BodyRec& b);
    void RemoveOwnObject(ColliderRec& c);
    void AddOwnObject(ColliderRec& c, BodyRec* follow, bool defer = false);
    void SyncFollowers(BodyRec& b);
    void ApplyMass(BodyRec& b);
    void ApplyDamping(BodyRec& b);
    void ApplyFreeze(BodyRec& b);
    void ApplyContinuous(BodyRec& b);
    void RemoveBodyJoints(BodyId id);
    void RefilterPairs();

    // Contacts.cpp
    void CollectContacts();
    void SortAndMergePairs();
    void SweepFastTriggers();
    void SweepSphere(const btSphereShape& sphere, const btVector3& from, const btVector3& to,
                     btCollisionWorld::ConvexResultCallback& cb);
    void BuildEvents();
    std::vector<ContactEvent> EndContactsOf(ColliderId id);
};

// Conversions and checks.
inline btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 Gl(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat Gl(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform Bt(const Pose& p) { return btTransform(Bt(glm::normalize(p.rotation)), Bt(p.position)); }
inline Pose Gl(const btTransform& t) { return {Gl(t.getOrigin()), Gl(t.getRotation())}; }

// One log line and false when a value is not finite.
bool CheckFinite(const glm::vec3& v, std::string_view what, std::uint32_t id);
bool CheckFinite(float v, std::string_view what, std::uint32_t id);
bool CheckPose(const Pose& p, std::string_view what, std::uint32_t id);

bool PairAllowed(const ObjInfo& a, const ObjInfo& b);

// What btCollisionWorld::rayTestSingle does for one object, solving boxes, spheres and capsules
// (also as compound children) in closed form (RayShapes.cpp).
void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& cb);
// What btCollisionWorld::objectQuerySingle does for a sphere swept (without turning) from one
// centre to another against one object, in closed form for the same shapes (RayShapes.cpp).
void SweepSphereObject(const btSphereShape& sphere, const btVector3& from, const btVector3& to, const btCollisionObject& object,
                       btCollisionWorld::ConvexResultCallback& cb);

inline PhysicsWorld::Impl* PhysicsWorld::ImplRef::operator->() const {
    if (!p->pendingStatics.empty()) p->AddPendingStatics();
    return p.get();
}

}  // namespace rs::phys
