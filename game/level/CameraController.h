#pragma once
// CameraController: on the camera rig. Follows the hero from behind: all of its forward motion,
// a fifth of its sideways offset, a damped height, and a pitch that keeps looking at it.
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class Camera;

class CameraController : public Component {
    RS_COMPONENT(CameraController)
public:
    static constexpr float _smoothTime = 0.2f;

    Ref<GameObject> _followObj;
    glm::vec3 _deltaPosition{0, 6, -9};
    Ref<Camera> _camera;

    static void Reflect(TypeBuilder<CameraController>& t);

    void SetFollowObj(GameObject* obj) { _followObj = obj; }
    Camera* GetCamera() const;
    void FnishAnimationPlay() { _follow = false; }
    bool Following() const { return _follow; }

    void Start() override;
    void FixedUpdate() override;

    // Critically damped smoothing towards `target`; `velocity` carries the state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    float _forSmooth = 0;
    bool _follow = true;
    float _startRotationX = 0;
};

}  // namespace rs
