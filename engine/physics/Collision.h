#pragma once
// Collision: what OnCollisionEnter/OnCollisionStay receive. Seen from the receiving object:
// `collider` is the other one, normals point from the other collider towards this one, and
// relativeVelocity is the other body's velocity minus this one's, taken before the step.
#include <glm/glm.hpp>

#include <vector>

namespace rs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for a static one
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0};

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(std::size_t(i)); }
};

}  // namespace rs
