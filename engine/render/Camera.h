#pragma once
// The scene camera; the first enabled one is Camera::main(). Fog and background are its settings.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/RenderQueue.h"

namespace rs {

class Camera : public Component {
    RS_COMPONENT(Camera)
public:
    RegistrySlot registrySlot;  // kept by the render registry
    float fieldOfView = 60.f;  // vertical degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 300.f;
    Color backgroundColor{0.557f, 0.839f, 1.f, 1.f};
    bool fog = true;
    Color fogColor{0.914f, 0.969f, 1.f, 1.f};
    float fogStart = 40.f, fogEnd = 160.f;

    static void Reflect(TypeBuilder<Camera>& t);
    static Camera* main();  // the first enabled camera, or null

    CameraParams Params() const;
    // Pixels from the top-left of the frame, z = distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace rs
