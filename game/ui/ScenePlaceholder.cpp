/*
 * Wires the back button to load scene 0 and, under autoplay, presses it from a delayed routine.
 */
#include "game/ui/ScenePlaceholder.h"

#include "engine/core/Engine.h"
#include "engine/io/SceneManager.h"

namespace rs {

void ScenePlaceholder::Start() {
    if (Button* b = _backButton.get()) _token = b->onClick += [] { SceneManager::LoadScene(0); };
    if (Engine::Get().options().autoplay) StartRoutine(PressBackLater());
}

void ScenePlaceholder::OnDestroy() {
    // The token takes off just the handler added in Start.
    if (Button* b = _backButton.get()) b->onClick -= _token;
}

Routine ScenePlaceholder::PressBackLater() {
    co_await WaitSeconds{_autoplayBackAfter};
    // Looked up again because the button may have gone during the wait.
    if (Button* b = _backButton.get()) b->onClick.Invoke();
}

RS_REGISTER(ScenePlaceholder)

}  // namespace rs
