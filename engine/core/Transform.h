#pragma once
// Transform: an object's place in the hierarchy and its local pose. World values are cached and
// recomputed lazily; a dirty parent implies dirty children, so marking stops at the first
// already-dirty node.
// Axes: +x right, +y up, +z forward (left-handed); the hero runs along +z. Euler angles are degrees
// applied as in glm::quat(vec3 radians).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rs {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();  // unhooks from the parent and orphans the children

    GameObject& gameObject() const { return *_owner; }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return _children.size(); }
    Transform* GetChild(std::size_t i) const { return _children[i]; }
    const std::vector<Transform*>& children() const { return _children; }
    // Room for `n` children, for a copy that is about to get them all.
    void ReserveChildren(std::size_t n) { _children.reserve(n); }
    Transform* Find(std::string_view path) const;  // "Child/Grandchild", direct names only
    Transform* root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Local pose.
    const glm::vec3& localPosition() const { return _localPos; }
    const glm::quat& localRotation() const { return _localRot; }
    const glm::vec3& localScale() const { return _localScale; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 eulerAngles() const;  // degrees
    void setEulerAngles(const glm::vec3& degrees);
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Changes whenever the world pose changes, including through a parent. Systems that mirror the
    // pose (physics) compare it with the value they last saw to tell a move made by code.
    std::uint64_t version() const;

private:
    friend class Scene;
    void MarkDirty();
    void MarkChildDirty();
    void UpdateWorld() const;

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPos{0};
    glm::quat _localRot{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    std::uint64_t _stamp = 0;

    mutable bool _dirty = true;
    mutable glm::mat4 _world{1};
    mutable glm::quat _worldRot{1, 0, 0, 0};
};

}  // namespace rs
