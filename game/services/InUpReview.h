#pragma once
// The review question: when the hero reaches the zone the game pauses behind a question window.
// Yes starts the platform's review flow (a finished flow pays 100 crystals) and leaves only the
// close button; no and close resume the game.
#include "engine/reflect/Reflect.h"
#include "engine/services/Review.h"
#include "engine/ui/Button.h"

#include <memory>

namespace rs {

class InUpReview : public Component {
    RS_COMPONENT(InUpReview)
public:
    static constexpr int REVIEW_REWARD = 100;

    Ref<GameObject> _questionObj;
    Ref<Button> _yesButton;
    Ref<Button> _noButton;
    Ref<Button> _closeButton;

    static void Reflect(TypeBuilder<InUpReview>& t) {
        t.Required(RS_FIELD(_questionObj))
            .Required(RS_FIELD(_yesButton))
            .Required(RS_FIELD(_noButton))
            .Required(RS_FIELD(_closeButton));
    }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The zone was reached by the hero.
    void ShowQuestion();

private:
    void Yes();
    void No();
    void Close();
    Routine OpenReview();

    std::unique_ptr<ReviewManager> _inAppReviewManager;
    std::shared_ptr<ReviewInfo> _playReviewInfo;
};

}  // namespace rs
