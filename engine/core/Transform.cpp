/*
 * Stores local poses and derives world poses from them on demand. A local setter writes its value
 * and calls MarkDirty; the next world read goes through UpdateWorld, which first brings the
 * parents up to date. World setters convert their argument through the parent and end in the local
 * setters. Beside the dirty flags, stamps from one counter feed version(), so a move can be
 * noticed even if no world pose was read in between.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rs {
namespace {
// Shared by the transforms so that stamps of different nodes can be compared: a later change has
// the larger number.
std::uint64_t g_stamp = 0;
}

Transform::~Transform() {
    if (_parent) std::erase(_parent->_children, this);
    for (Transform* c : _children) c->_parent = nullptr;
}

void Transform::MarkDirty() {
    // Stamped even when already dirty, since version() has to change on a second move too.
    // Children get no stamp; version() finds this one by walking up.
    _stamp = ++g_stamp;
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkChildDirty();
}

void Transform::MarkChildDirty() {
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkChildDirty();
}

std::uint64_t Transform::version() const {
    std::uint64_t v = _stamp;
    for (const Transform* p = _parent; p; p = p->_parent) v = std::max(v, p->_stamp);
    return v;
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1), _localPos) * glm::mat4_cast(_localRot) *
                      glm::scale(glm::mat4(1), _localScale);
    if (_parent) {
        _world = _parent->localToWorld() * local;
        _worldRot = _parent->rotation() * _localRot;
    } else {
        _world = local;
        _worldRot = _localRot;
    }
    _dirty = false;
}

const glm::mat4& Transform::localToWorld() const {
    UpdateWorld();
    return _world;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose is worked out only when it is kept: a copy being built sets parents by the
    // thousand and keeps its local poses.
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    _owner->scene().HierarchyChanged();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        glm::vec3 ps = _parent ? _parent->lossyScale() : glm::vec3(1);
        // Parent scale 2 and world scale 3 give 1.5; a parent scale near 0 cannot be divided by,
        // so the world value is stored as it is.
        for (int i = 0; i < 3; ++i) _localScale[i] = std::abs(ps[i]) > 1e-6f ? ws[i] / ps[i] : ws[i];
        _localRot = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * wr) : wr;
        _localPos = _parent ? glm::vec3(_parent->worldToLocal() * glm::vec4(wp, 1)) : wp;
    }
    _dirty = false;  // force the full mark below
    MarkDirty();
    _owner->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Takes the first child of that name and does not back up: with two children "A" and a "B"
        // only under the second, "A/B" gives null. An empty path gives the node itself.
        for (Transform* c : cur->_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    _owner->scene().HierarchyChanged();
    auto& s = _parent->_children;
    std::erase(s, this);
    // Clamped after the removal, so `index` is the final place: moving A in A, B, C to 2 gives B,
    // C, A, and 99 does the same.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    _localPos = p;
    MarkDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    _localRot = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRot)); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(glm::quat(glm::radians(d))); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }
glm::quat Transform::rotation() const {
    UpdateWorld();
    return _worldRot;
}
// A plain product that ignores rotation, so it is only approximate when a rotated child sits under
// a non-uniform scale.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}
void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(_parent ? glm::vec3(_parent->worldToLocal() * glm::vec4(p, 1)) : p);
}
void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(glm::quat(glm::radians(d))); }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // Local space here means rotated but not scaled: after a 90 degree turn about y, a delta of
    // (0, 0, 1) moves along world +x.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q(glm::radians(eulerDegrees));
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(_localRot * q);
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // This is the squared length, so a target nearer than 1e-6 leaves the rotation alone; a zero
    // vector has no direction to normalize.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}

}  // namespace rs
