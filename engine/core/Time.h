#pragma once
// Frame and physics-step time. Game time is scaled by timeScale (0 stops it); fixed steps run
// from accumulated scaled time. Inside FixedUpdate, deltaTime reads fixedDeltaTime.
namespace rs {

struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch runs at most this much game time
    static inline double time = 0;           // game seconds since the run began
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline double timeSinceLevelLoad = 0;
    static inline long frameCount = 0;
    static inline int targetFrameRate = 60;  // -1: as fast as possible
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        time = unscaledTime = fixedTime = timeSinceLevelLoad = 0;
        frameCount = 0;
        targetFrameRate = 60;
        inFixedTimeStep = false;
    }
};

}  // namespace rs
