#pragma once
// CameraShake: a short decaying jolt of the main camera after an explosion. Shake() puts the
// component on the camera's object on first use; a nearer blast shakes harder. The offset is
// laid over whatever pose the camera rig gave the camera this frame and taken off again before
// the rig moves it next, so following is not disturbed.
#include "engine/reflect/Reflect.h"

namespace rs {

class CameraShake : public Component {
    RS_COMPONENT(CameraShake)
public:
    static constexpr float DURATION = 0.35f;
    static constexpr float MAX_AMPLITUDE = 0.18f;
    static constexpr float REACH = 30.0f;  // blasts further than this from the camera do not shake it

    // A blast at `where`, of relative strength `strength` (1 a keg or an enemy).
    static void Shake(const glm::vec3& where, float strength = 1.0f);

    float Amplitude() const { return _amplitude; }
    float TimeLeft() const { return _left; }
    void Add(float amplitude);

    void FixedUpdate() override { Restore(); }
    void LateUpdate() override;
    void OnDisable() override { Restore(); }

private:
    void Restore();

    float _amplitude = 0;
    float _left = 0;
    glm::vec3 _offset{0};
    glm::vec3 _written{0};
    bool _applied = false;
};

}  // namespace rs
