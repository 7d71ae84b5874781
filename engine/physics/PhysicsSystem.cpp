/*
 * Copies component state into a PhysicsWorld, steps it, and turns the results back into transforms
 * and callbacks. A component's _id is 0 while it is out of the world, and Sync, ShapeChanged and
 * SettingsChanged do nothing then. The _seen fields and _localPose remember what was last
 * exchanged, so that only real changes are sent on. Attach picks the body that owns a collider,
 * and runs again when bodies come or go. World calls that end contacts return events, which go
 * through Deliver just as a step's events do; callbacks may re-enter this class, so delivery
 * watches _removals before touching a collider again.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/core/AssetRoot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace rs {
namespace {

phys::Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Expresses t in the body's frame without scale, which travels in ShapeDesc::scale instead. With
// an unturned body at (10, 0, 0) and t at (10, 2, 0), the position is (0, 2, 0).
phys::Pose Relative(const Transform& body, const Transform& t) {
    glm::quat inv = glm::inverse(body.rotation());
    return {inv * (t.position() - body.position()), glm::normalize(inv * t.rotation())};
}

bool Near(const phys::Pose& a, const phys::Pose& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    return glm::all(glm::lessThan(glm::abs(a.position - b.position), glm::vec3(1e-5f))) &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : _world(std::make_unique<phys::PhysicsWorld>()) {
    std::string err;
    if (!phys::PhysicsLayers::Load(AssetRoot() + "/physics.json", &err)) Log::Error("Physics settings: {}", err);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() {
    Engine& e = Engine::Get();
    // Looking first, rather than creating at once, makes sure the FixedStep hook is added only
    // when the service is created here.
    if (PhysicsSystem* s = e.findService<PhysicsSystem>()) return *s;
    PhysicsSystem& s = e.service<PhysicsSystem>();
    // Hooks go before services when the engine ends, so the step never outlives the system.
    e.AddHook(Hook::FixedStep, [&s] { s.Step(Time::fixedDeltaTime); });
    return s;
}

Collider* PhysicsSystem::FindCollider(phys::ColliderId id) const {
    auto it = _colliderById.find(id);
    return it == _colliderById.end() ? nullptr : it->second;
}

Rigidbody* PhysicsSystem::FindBody(phys::BodyId id) const {
    auto it = _bodyById.find(id);
    return it == _bodyById.end() ? nullptr : it->second;
}

namespace {
template <typename K, typename T>
void Put(std::unordered_map<K, T*>& m, std::uint32_t id, T* p) {
    m[K(id)] = p;
}
}  // namespace

// Bodies --------------------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody& rb) {
    if (rb._id) return;
    phys::BodyDesc d;
    d.pose = WorldPose(rb.transform());
    d.mass = rb._mass;
    d.drag = rb._drag;
    d.angularDrag = rb._angularDrag;
    d.useGravity = rb._useGravity;
    d.isKinematic = rb._isKinematic;
    d.user = reinterpret_cast<std::uintptr_t>(&rb);  // the world hands it back with moved bodies
    // The id has to be stored before the loop at the end, because Attach passes over bodies whose
    // _id is 0.
    rb._id = _world->AddBody(d);
    _world->SetConstraints(rb._id, unsigned(rb._constraints));
    rb._seenVersion = rb.transform().version();
    _bodies.Add(&rb);
    Put(_bodyById, rb._id, &rb);
    // Colliders below now belong to this body unless a nearer one holds them.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->_id) Attach(*c);
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    if (!rb._id) return;
    phys::BodyId id = rb._id;
    // A joint with _id 0 that is not broken is rebuilt by MakeJoints once its bodies are in the
    // world again.
    for (Joint* j : _joints)
        if (j->_id && (j->_bodyA == id || j->_bodyB == id)) j->_id = 0;  // the world drops it with the body
    auto ended = _world->RemoveBody(id);
    // Cleared before the orphans are re-attached; otherwise Attach would find this same component
    // and put them back on it.
    rb._id = 0;
    // Gathered first because Attach can run callbacks, and those may change _colliders during the
    // walk.
    std::vector<Collider*> orphans;
    for (Collider* c : _colliders.items())
        if (c && c->_body == id) orphans.push_back(c);
    for (Collider* c : orphans) {
        c->_body = 0;  // now static in the world, at its current place
        c->_rigidbody = nullptr;
        // Matching what Attach computes for a static collider makes it return early when no other
        // body is above; with an outer body it moves the collider there.
        c->_localPose = WorldPose(c->transform());
        Attach(*c);
    }
    Deliver(ended, false);
    _bodies.Remove(&rb);
    _bodyById.erase(id);
}

void PhysicsSystem::Sync(Rigidbody& rb) {
    if (!rb._id) return;
    std::uint64_t v = rb.transform().version();
    // An equal version means no transform change since the last push or pull, so a body the solver
    // moves is not reset to an old pose.
    if (v == rb._seenVersion) return;
    _world->SetBodyPose(rb._id, WorldPose(rb.transform()));
    rb._seenVersion = v;
}

// Colliders -----------------------------------------------------------------------------------

phys::ShapeDesc PhysicsSystem::ScaledShape(Collider& c) const {
    phys::ShapeDesc s = c.Shape();
    s.center = c._center;
    s.scale = c.transform().lossyScale();
    return s;
}

void PhysicsSystem::Attach(Collider& c) {
    Rigidbody* body = nullptr;
    // The walk starts at the collider's own object and goes up, so the nearest body already in the
    // world wins, and bodies without an id are passed over.
    for (Transform* t = &c.transform(); t && !body; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->_id) body = rb;
    }
    phys::BodyId bid = body ? body->_id : 0;
    phys::Pose pose = body ? Relative(body->transform(), c.transform()) : WorldPose(c.transform());
    c._seenVersion = c.transform().version();
    c._seenScale = c.transform().lossyScale();
    c._seenLayer = c.gameObject().layer();
    if (!c._id) {
        phys::ColliderDesc d;
        d.shape = ScaledShape(c);
        d.body = bid;
        d.pose = pose;
        d.isTrigger = c._isTrigger;
        d.layer = c._seenLayer;
        d.user = reinterpret_cast<std::uintptr_t>(&c);  // events name it, so delivery looks nothing up
        // FindMaterial leaves d.material untouched for an unknown name, so the collider gets the
        // default material and a warning.
        if (!c._material.empty() && !phys::PhysicsLayers::FindMaterial(c._material, &d.material))
            Log::Warn("Physics: unknown material \"{}\" on {}", c._material, c.gameObject().name());
        // A scene file's static colliders go into Bullet together, in an order that keeps its
        // box tree shallow; at any other time each goes in as it comes, as before.
        c._id = _world->AddCollider(d, c.gameObject().scene().loadingFile());
        c._body = bid;
        c._rigidbody = body;
        c._localPose = pose;
        _colliders.Add(&c);
        Put(_colliderById, c._id, &c);
        return;
    }
    // Nothing is sent when owner and place are unchanged, which also avoids the events that
    // SetColliderBody may return.
    if (c._body == bid && Near(c._localPose, pose)) return;
    c._body = bid;
    c._rigidbody = body;
    // The new owner is recorded before Deliver, because its callbacks can call back into this
    // class.
    c._localPose = pose;
    Deliver(_world->SetColliderBody(c._id, bid, pose), false);
}

void PhysicsSystem::Add(Collider& c) {
    if (!c._id) Attach(c);
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c._id) return;
    // Exits are delivered while the collider is still known, then it is forgotten.
    auto ended = _world->RemoveCollider(c._id);
    // Raised before the exits go out, so a delivery already under way further up the call stack
    // sees a changed count and looks its pair up again.
    ++_removals;
    Deliver(ended, false);
    _colliders.Remove(&c);
    _colliderById.erase(c._id);
    c._id = 0;
    c._body = 0;
    c._rigidbody = nullptr;
}

void PhysicsSystem::ShapeChanged(Collider& c) {
    if (c._id) _world->SetColliderShape(c._id, ScaledShape(c));
}

void PhysicsSystem::SettingsChanged(Collider& c) {
    if (!c._id) return;
    phys::Material m;
    if (!c._material.empty() && !phys::PhysicsLayers::FindMaterial(c._material, &m))
        Log::Warn("Physics: unknown material \"{}\" on {}", c._material, c.gameObject().name());
    _world->SetColliderMaterial(c._id, m);
    if (_world->IsTrigger(c._id) != c._isTrigger) Deliver(_world->SetColliderTrigger(c._id, c._isTrigger), false);
}

// Joints --------------------------------------------------------------------------------------

void PhysicsSystem::Add(Joint& j) {
    if (std::find(_joints.begin(), _joints.end(), &j) == _joints.end()) _joints.push_back(&j);
}

void PhysicsSystem::Remove(Joint& j) {
    if (j._id) _world->RemoveJoint(j._id);
    j._id = 0;
    std::erase(_joints, &j);
}

void PhysicsSystem::MakeJoints() {
    for (Joint* j : _joints) {
        if (j->_id || j->_broken) continue;
        Rigidbody* own = j->gameObject().GetComponent<Rigidbody>();
        if (!own || !own->_id) continue;
        phys::BodyId other = 0;
        if (Rigidbody* cb = j->connectedBody.get()) {
            if (!cb->_id) continue;  // wait until the other body is in the world
            other = cb->_id;
        }
        // PushMoves has not run yet in this step, so a body moved by code is brought up to date
        // before the joint is added.
        Sync(*own);
        phys::JointDesc d = j->Desc();
        d.bodyA = own->_id;
        d.bodyB = other;
        d.anchor = j->anchor;
        d.axis = j->axis;
        d.breakForce = j->breakForce;
        j->_id = _world->AddJoint(d);
        // Kept so that Remove(Rigidbody&) can tell which joints went away with a body.
        j->_bodyA = d.bodyA;
        j->_bodyB = d.bodyB;
    }
}

// Stepping ------------------------------------------------------------------------------------

void PhysicsSystem::PushMoves() {
    for (Rigidbody* rb : _bodies.items())
        if (rb) Sync(*rb);
    for (Collider* c : _colliders.items()) {
        if (!c) continue;
        phys::ColliderId id = c->_id;
        int layer = c->gameObject().layer();
        // Tested ahead of the version check, whose continue would skip a layer change on an object
        // that did not move.
        if (layer != c->_seenLayer) {
            c->_seenLayer = layer;
            _world->SetColliderLayer(id, layer);
        }
        Transform& t = c->transform();
        std::uint64_t v = t.version();
        if (v == c->_seenVersion) continue;
        c->_seenVersion = v;
        glm::vec3 scale = t.lossyScale();
        if (glm::any(glm::greaterThan(glm::abs(scale - c->_seenScale), glm::vec3(1e-6f)))) {
            c->_seenScale = scale;
            _world->SetColliderShape(id, ScaledShape(*c));
        }
        if (c->_body == 0) {
            phys::Pose p = WorldPose(t);
            if (!Near(p, c->_localPose)) {
                c->_localPose = p;
                _world->SetColliderPose(id, p);
            }
            continue;
        }
        Rigidbody* rb = c->_rigidbody;
        // A collider on the body's own object has a fixed relative pose, and Sync has already
        // moved the body.
        if (!rb || &rb->gameObject() == &c->gameObject()) continue;
        phys::Pose p = Relative(rb->transform(), t);
        // A child merely carried along by its body has the same relative pose as before, so
        // nothing is pushed for it.
        if (!Near(p, c->_localPose)) {
            c->_localPose = p;
            _world->SetColliderPose(id, p);
        }
    }
}

void PhysicsSystem::PullPoses() {
    for (const phys::MovedBody& m : _world->movedBodies()) {
        auto* rb = reinterpret_cast<Rigidbody*>(std::uintptr_t(m.user));
        // Kinematic bodies are driven by their transforms, so the world's pose must not overwrite
        // them.
        if (!rb || rb->_isKinematic) continue;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(m.pose.position, m.pose.rotation);
        // Read after the write, which counts as a transform change; without this the next
        // PushMoves would take the simulated pose for a move made by code and push it back.
        rb->_seenVersion = t.version();
    }
}

void PhysicsSystem::Step(float dt) {
    MakeJoints();
    PushMoves();
    _world->Step(dt);
    PullPoses();
    for (phys::JointId broken : _world->brokenJoints()) {
        for (Joint* j : _joints) {
            if (j->_id != broken) continue;
            // Set so that MakeJoints does not rebuild the joint while it is still in _joints.
            j->_broken = true;
            _world->RemoveJoint(j->_id);
            j->_id = 0;
            Destroy(j);
        }
    }
    // A copy, as callbacks may change the world; its buffer is kept between steps (and taken
    // out while in use, so a step run from a callback gets a buffer of its own).
    std::vector<phys::ContactEvent> events;
    events.swap(_stepEvents);
    events.assign(_world->events().begin(), _world->events().end());
    Deliver(events, true);
    _stepEvents.swap(events);
}

// Delivery ------------------------------------------------------------------------------------

namespace {

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
template <typename F>
void ForEachReceiver(PhysicsSystem& sys, Collider& c, phys::ColliderId selfId, phys::ColliderId otherId, F&& call) {
    GameObject* targets[2] = {&c.gameObject(), nullptr};
    // A collider on a child also reports to the body's object; when both are the same object it is
    // listed once, so no component hears an event twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    const std::uint64_t removals = sys.removals();
    for (GameObject* go : targets) {
        if (!go) continue;
        for (std::size_t i = 0;; ++i) {
            // A callback may have removed either collider (even freed its object): stop as soon
            // as the pair is gone, before touching the object again.
            if (sys.removals() != removals && (!sys.FindCollider(selfId) || !sys.FindCollider(otherId))) return;
            // The size is read again on each pass because a callback may add or remove components,
            // which could break an iterator.
            if (i >= go->components().size()) break;
            Component* comp = go->components()[i].get();
            if (comp->isActiveAndEnabled()) call(*comp);
        }
    }
}

}  // namespace

void PhysicsSystem::DeliverTrigger(phys::ContactEventType type, Collider& self, Collider& other) {
    // Copied up front, as a callback may free either collider while the loop still needs the ids.
    phys::ColliderId sid = self._id, oid = other._id;
    ForEachReceiver(*this, self, sid, oid, [&](Component& comp) {
        switch (type) {
            case phys::ContactEventType::TriggerEnter: comp.OnTriggerEnter(other); break;
            case phys::ContactEventType::TriggerStay: comp.OnTriggerStay(other); break;
            case phys::ContactEventType::TriggerExit: comp.OnTriggerExit(other); break;
            default: break;
        }
    });
}

void PhysicsSystem::Deliver(const std::vector<phys::ContactEvent>& events, bool fromStep) {
    Collision col;
    // A step's events name live colliders until a callback removes one; from then on (and for
    // events of a removal) each is looked up by id.
    const std::uint64_t removalsAtStart = _removals;
    auto find = [&](phys::ColliderId id, std::uint64_t user) {
        if (fromStep && user && _removals == removalsAtStart) return reinterpret_cast<Collider*>(std::uintptr_t(user));
        return FindCollider(id);
    };
    for (const phys::ContactEvent& e : events) {
        if (e.type == phys::ContactEventType::CollisionExit) continue;  // no callback for it
        Collider* a = find(e.a, e.userA);
        Collider* b = find(e.b, e.userB);
        if (!a || !b) continue;
        // Only a removal can take either collider away, so the pair is looked up again only then.
        const std::uint64_t removals = _removals;
        auto stillThere = [&] { return _removals == removals || (FindCollider(e.a) == a && FindCollider(e.b) == b); };
        switch (e.type) {
            case phys::ContactEventType::TriggerEnter:
            case phys::ContactEventType::TriggerStay:
            case phys::ContactEventType::TriggerExit:
                DeliverTrigger(e.type, *a, *b);
                // Callbacks on a's side may have removed either collider, so b's side hears of the
                // event only if both remain.
                if (stillThere()) DeliverTrigger(e.type, *b, *a);
                break;
            case phys::ContactEventType::CollisionEnter:
            case phys::ContactEventType::CollisionStay: {
                // Contact points belong to the world's latest step, so enter and stay events from
                // any other source are not delivered.
                if (!fromStep) break;
                bool enter = e.type == phys::ContactEventType::CollisionEnter;
                auto pts = _world->contacts(e);
                for (int side = 0; side < 2; ++side) {
                    Collider* self = side == 0 ? a : b;
                    Collider* other = side == 0 ? b : a;
                    if (!stillThere()) break;
                    // Event normals point from b to a and velocity is b minus a, so b's side gets
                    // both negated. If b moves at (0, -3, 0) and a rests, a is told (0, -3, 0) and
                    // b (0, 3, 0); each side's normal points towards itself.
                    float sign = side == 0 ? 1.0f : -1.0f;
                    col.collider = other;
                    col.gameObject = &other->gameObject();
                    col.rigidbody = other->attachedRigidbody();
                    col.transform = &other->transform();
                    col.relativeVelocity = e.relativeVelocity * sign;
                    // The one Collision object is refilled for each side, so a callback that wants
                    // to keep its data must copy it.
                    col.contacts.clear();
                    for (const phys::ContactPoint& p : pts)
                        col.contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
                    ForEachReceiver(*this, *self, self->_id, other->_id, [&](Component& comp) {
                        if (enter) comp.OnCollisionEnter(col);
                        else comp.OnCollisionStay(col);
                    });
                }
                break;
            }
            case phys::ContactEventType::CollisionExit: break;
        }
    }
}

}  // namespace rs

// Every physics component is registered here, in the file linked whenever physics is, so a scene
// file can use any of them even if no game code mentions its type.
namespace rs {
// The box, sphere, capsule, mesh and specific joint headers at the top are included for this list;
// the code above works only through Collider and Joint.
RS_REGISTER(BoxCollider)
RS_REGISTER(SphereCollider)
RS_REGISTER(CapsuleCollider)
RS_REGISTER(MeshCollider)
RS_REGISTER(HingeJoint)
RS_REGISTER(CharacterJoint)
RS_REGISTER(FixedJoint)
RS_REGISTER(Rigidbody)
}  // namespace rs
