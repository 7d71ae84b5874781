// Contact events of one fixed step.
//
// Rules:
// - A pair of colliders touches while a Bullet manifold between them has a point with distance
//   <= 0. Manifolds exist as soon as bounding boxes overlap, so their mere existence means nothing.
// - A pair is a trigger pair when either collider is a trigger; otherwise a collision pair, and
//   only when one side is a dynamic body (kinematic or static pairs report nothing).
// - Trigger bodies get no continuous collision from Bullet. A trigger body that moves further
//   than half its size in a step is swept from its old to its new position; everything the sweep
//   crosses counts as touching in that step, nearest first.
// - Collision stays are not repeated while every dynamic side of the pair sleeps; trigger stays
//   come every step.
// - Per step: trigger exits (pairs touching last step and not now), then trigger enters and stays
//   (every step while touching), then the same for collisions. Within each group pairs are ordered
//   by collider id (lower id first), never by address, so every run gives the same order; pairs of
//   a swept trigger are ordered by distance along the sweep.
// - Removing or disabling a collider ends its pairs at once (EndContactsOf), so no later step
//   reports a collider that is gone.
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/WorldImpl.h"

#include <algorithm>

namespace rs::phys {

void PhysicsWorld::Impl::CollectContacts() {
    pairs.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;  // boxes overlap, shapes do not touch: most of them
        auto* i0 = static_cast<const ObjInfo*>(m->getBody0()->getUserPointer());
        auto* i1 = static_cast<const ObjInfo*>(m->getBody1()->getUserPointer());
        if (!i0 || !i1) continue;
        bool awake = (i0->dynamic && m->getBody0()->isActive()) || (i1->dynamic && m->getBody1()->isActive());
        // A run of points between the same two colliders (all of a manifold's points, unless a
        // side is a compound) makes one pair record, worked out once.
        const ColliderRec* last0 = nullptr;
        const ColliderRec* last1 = nullptr;
        bool accept = false, swap = false;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            ColliderRec* c0 = i0->child(pt.m_index0);
            ColliderRec* c1 = i1->child(pt.m_index1);
            if (c0 != last0 || c1 != last1 || !last0) {
                last0 = c0;
                last1 = c1;
                accept = c0 && c1 && c0 != c1 && c0->enabled && c1->enabled &&
                         // Children of a compound may sit on other layers than the body they belong to.
                         PhysicsLayers::Collide(c0->desc.layer, c1->desc.layer);
                if (!accept) continue;
                bool trigger = c0->desc.isTrigger || c1->desc.isTrigger;
                if (!trigger && !i0->dynamic && !i1->dynamic) {
                    accept = false;
                    continue;
                }
                swap = c1->id < c0->id;
                const ColliderRec* ca = swap ? c1 : c0;
                const ColliderRec* cb = swap ? c0 : c1;
                PairRec& p = pairs.emplace_back(PairRec{ca->id, cb->id, trigger, ca->id, 0.0f, cb->id});
                p.userA = ca->desc.user;
                p.userB = cb->desc.user;
                p.first = std::uint32_t(contactBuf.size());
                p.awake = awake;
                if (!trigger) {
                    const BodyRec* ba = (swap ? i1 : i0)->rec;
                    const BodyRec* bb = (swap ? i0 : i1)->rec;
                    // Bullet stops a body just short of contact one step before the manifold reports
                    // touching, so the impact speed is the larger of this step's and the one before.
                    glm::vec3 now = (bb ? Gl(bb->preVel) : glm::vec3(0)) - (ba ? Gl(ba->preVel) : glm::vec3(0));
                    glm::vec3 before = (bb ? Gl(bb->earlierVel) : glm::vec3(0)) - (ba ? Gl(ba->earlierVel) : glm::vec3(0));
                    p.relVel = glm::dot(before, before) > glm::dot(now, now) ? before : now;
                }
            }
            if (!accept || pairs.back().trigger) continue;  // a trigger pair keeps no points
            ContactPoint& c = contactBuf.emplace_back();
            glm::vec3 nB = Gl(pt.m_normalWorldOnB);  // from body1 towards body0
            c.normal = swap ? -nB : nB;
            c.point = Gl((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
            c.separation = float(pt.getDistance());
            ++pairs.back().count;
        }
    }
    SortAndMergePairs();
}

// Pairs by collider ids. Runs of one pair (compound children, several manifolds) become one
// record whose points keep Bullet's order, as does which run speaks for the pair.
void PhysicsWorld::Impl::SortAndMergePairs() {
    pairOrder.clear();
    bool sorted = true;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::uint64_t k = Key(pairs[i].a, pairs[i].b);
        sorted = sorted && (pairOrder.empty() || pairOrder.back().first < k);
        pairOrder.emplace_back(k, std::uint32_t(i));
    }
    if (sorted) return;
    std::sort(pairOrder.begin(), pairOrder.end());  // (key, index): stable
    pairScratch.clear();
    for (std::size_t i = 0; i < pairOrder.size();) {
        std::size_t j = i + 1;
        while (j < pairOrder.size() && pairOrder[j].first == pairOrder[i].first) ++j;
        PairRec p = pairs[pairOrder[i].second];
        if (j - i > 1 && !p.trigger) {
            p.first = std::uint32_t(contactBuf.size());
            p.count = 0;
            for (std::size_t r = i; r < j; ++r) {
                const PairRec& run = pairs[pairOrder[r].second];
                for (std::uint32_t c = 0; c < run.count; ++c) {
                    ContactPoint point = contactBuf[run.first + c];
                    contactBuf.push_back(point);
                }
                p.count += run.count;
            }
        }
        pairScratch.push_back(p);
        i = j;
    }
    pairs.swap(pairScratch);
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const ObjInfo* self;
    int layer = 0;  // the swept collider's
    struct Hit {
        ColliderRec* c;
        btScalar frac;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
        if (!info || info->body == self->body) return false;
        // Layers are checked per collider once the child is known; an object none of whose
        // colliders could count is not swept at all (a bullet crosses many enemies' wake zones).
        return std::any_of(info->children.begin(), info->children.end(), [&](const ColliderRec* c) {
            return c->enabled && PhysicsLayers::Collide(layer, c->desc.layer);
        });
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        auto* info = static_cast<const ObjInfo*>(r.m_hitCollisionObject->getUserPointer());
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRec* c = info ? info->child(index) : nullptr;
        if (c && c->enabled) hits.push_back({c, r.m_hitFraction});
        return m_closestHitFraction;  // keep going: every crossing counts
    }
};

}  // namespace

// What convexSweepTest does for a sphere that does not turn: Bullet's walk of the box tree, each
// object it reaches swept here.
void PhysicsWorld::Impl::SweepSphere(const btSphereShape& sphere, const btVector3& from, const btVector3& to,
                                     btCollisionWorld::ConvexResultCallback& cb) {
    struct Walk : btBroadphaseRayCallback {
        const btSphereShape& sphere;
        btVector3 from, to;
        btCollisionWorld::ConvexResultCallback& cb;
        Walk(const btSphereShape& s, const btVector3& a, const btVector3& b, btCollisionWorld::ConvexResultCallback& c)
            : sphere(s), from(a), to(b), cb(c) {
            btVector3 delta = to - from;
            btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
            for (int k = 0; k < 3; ++k) {
                m_rayDirectionInverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[k];
                m_signs[k] = m_rayDirectionInverse[k] < 0;
            }
            m_lambda_max = dir.dot(delta);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (cb.m_closestHitFraction == btScalar(0)) return false;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (cb.needsCollision(object->getBroadphaseHandle())) SweepSphereObject(sphere, from, to, *object, cb);
            return true;
        }
    } walk(sphere, from, to, cb);
    btVector3 lo, hi;
    sphere.getAabb(btTransform::getIdentity(), lo, hi);
    broadphase.rayTest(from, to, walk, lo, hi);
}

void PhysicsWorld::Impl::SweepFastTriggers() {
    for (BodyRec* bp : bodyList) {
        BodyRec& b = *bp;
        if (!b.triggerBody || !b.inWorld || b.info.children.empty()) continue;
        const btTransform& to = b.rb->getWorldTransform();
        btVector3 delta = to.getOrigin() - b.preStepOrigin;
        if (delta.length() <= b.minExtent * btScalar(0.5)) continue;
        btTransform from = to;
        from.setOrigin(b.preStepOrigin);

        // Sweep each convex child; a compound is swept child by child.
        for (std::size_t ci = 0; ci < b.info.children.size(); ++ci) {
            ColliderRec* self = b.info.children[ci];
            auto* convex = dynamic_cast<btConvexShape*>(self->shape.get());
            if (!convex) continue;
            btTransform local = Bt(self->desc.pose) * self->centre;
            SweepCallback cb;
            cb.self = &b.info;
            cb.layer = self->desc.layer;
            cb.m_collisionFilterGroup = int(1u << self->desc.layer);
            cb.m_collisionFilterMask = int(PhysicsLayers::Mask(self->desc.layer));
            if (convex->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
                SweepSphere(static_cast<const btSphereShape&>(*convex), (from * local).getOrigin(), (to * local).getOrigin(), cb);
            else
                world.convexSweepTest(convex, from * local, to * local, cb);
            for (auto& h : cb.hits) {
                if (!PhysicsLayers::Collide(self->desc.layer, h.c->desc.layer)) continue;
                ColliderId a = std::min(self->id, h.c->id), bb = std::max(self->id, h.c->id);
                auto it = std::find_if(pairs.begin(), pairs.end(), [&](const PairRec& p) { return p.a == a && p.b == bb; });
                if (it == pairs.end()) {
                    PairRec p{a, bb, true, self->id, float(h.frac), h.c->id};
                    p.userA = a == self->id ? self->desc.user : h.c->desc.user;
                    p.userB = a == self->id ? h.c->desc.user : self->desc.user;
                    pairs.push_back(p);
                } else if (it->sortA != self->id || float(h.frac) < it->frac) {
                    it->sortA = self->id;
                    it->sortB = h.c->id;
                    it->frac = std::min(it->frac, float(h.frac));
                }
            }
        }
        // Pairs already touching at the start of the sweep come first along it.
        for (PairRec& p : pairs) {
            for (ColliderRec* self : b.info.children) {
                if ((p.a == self->id || p.b == self->id) && p.sortA != self->id) {
                    p.sortA = self->id;
                    p.sortB = p.a == self->id ? p.b : p.a;
                    p.frac = 0;
                }
            }
        }
    }
}

void PhysicsWorld::Impl::BuildEvents() {
    auto order = [](const PairRec& x, const PairRec& y) {
        if (x.sortA != y.sortA) return x.sortA < y.sortA;
        if (x.frac != y.frac) return x.frac < y.frac;
        return x.sortB < y.sortB;
    };
    // Already in this order unless a sweep added or moved pairs.
    if (!std::is_sorted(pairs.begin(), pairs.end(), order)) std::sort(pairs.begin(), pairs.end(), order);

    std::vector<std::uint64_t>& curT = curTriggers;
    std::vector<std::uint64_t>& curC = curCollisions;
    curT.clear();
    curC.clear();
    bool byKey = true;  // no sweep reordered them: then each group below is one walk along prev
    for (const PairRec& p : pairs) {
        std::vector<std::uint64_t>& cur = p.trigger ? curT : curC;
        std::uint64_t k = Key(p.a, p.b);
        byKey = byKey && (cur.empty() || cur.back() < k);
        cur.push_back(k);
    }
    if (!byKey) {
        std::sort(curT.begin(), curT.end());
        std::sort(curC.begin(), curC.end());
    }

    auto emitGroup = [&](bool trigger, const std::vector<std::uint64_t>& prev, const std::vector<std::uint64_t>& cur) {
        ContactEventType exitT = trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit;
        ContactEventType enterT = trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter;
        ContactEventType stayT = trigger ? ContactEventType::TriggerStay : ContactEventType::CollisionStay;
        std::size_t ci = 0;
        for (std::uint64_t k : prev) {  // both sorted: one walk finds what ended
            while (ci < cur.size() && cur[ci] < k) ++ci;
            if (ci < cur.size() && cur[ci] == k) continue;
            ContactEvent e{exitT, ColliderId(k >> 32), ColliderId(k & 0xFFFFFFFFu)};
            if (const ColliderRec* c = collider(e.a)) e.userA = c->desc.user;
            if (const ColliderRec* c = collider(e.b)) e.userB = c->desc.user;
            events.push_back(e);
        }
        std::size_t pi = 0;
        for (const PairRec& p : pairs) {
            if (p.trigger != trigger) continue;
            std::uint64_t k = Key(p.a, p.b);
            bool was;
            if (byKey) {
                while (pi < prev.size() && prev[pi] < k) ++pi;
                was = pi < prev.size() && prev[pi] == k;
            } else {
                was = std::binary_search(prev.begin(), prev.end(), k);
            }
            if (was && !trigger && !p.awake) continue;
            ContactEvent e{was ? stayT : enterT, p.a, p.b};
            e.userA = p.userA;
            e.userB = p.userB;
            e.firstContact = p.first;
            e.contactCount = p.count;
            e.relativeVelocity = p.relVel;
            events.push_back(e);
        }
    };
    emitGroup(true, prevTriggers, curT);
    emitGroup(false, prevCollisions, curC);
    prevTriggers.swap(curT);  // both keep their capacity for the next step
    prevCollisions.swap(curC);
}

std::vector<ContactEvent> PhysicsWorld::Impl::EndContactsOf(ColliderId id) {
    std::vector<ContactEvent> out;
    auto take = [&](std::vector<std::uint64_t>& set, ContactEventType type) {
        std::erase_if(set, [&](std::uint64_t k) {
            ColliderId a = ColliderId(k >> 32), b = ColliderId(k & 0xFFFFFFFFu);
            if (a != id && b != id) return false;
            out.push_back(ContactEvent{type, a, b});
            return true;
        });
    };
    take(prevTriggers, ContactEventType::TriggerExit);
    take(prevCollisions, ContactEventType::CollisionExit);
    return out;
}

}  // namespace rs::phys
