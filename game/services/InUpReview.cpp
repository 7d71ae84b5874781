/*
 * Puts a review question in front of a paused game. A contact tagged Player opens the window and
 * stops time, and the button handlers hooked up in Start decide what follows. Yes runs OpenReview,
 * a routine that polls two requests frame by frame, and the reward is paid in the second one's
 * completion handler.
 */
#include "game/services/InUpReview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/services/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"

namespace rs {

RS_REGISTER(InUpReview)

void InUpReview::Start() {
    _questionObj->SetActive(false);
    _yesButton->onClick += [this] { Yes(); };
    _noButton->onClick += [this] { No(); };
    _closeButton->onClick += [this] { Close(); };
}

void InUpReview::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) ShowQuestion();
}

void InUpReview::ShowQuestion() {
    // Stored as 1 before any answer; the handler in OpenReview sets it back to 0 after a launch
    // without error, so No, Close or a failed flow leaves 1.
    Serializator::Serialize(DataName::IsReview, 1);
    _questionObj->SetActive(true);
    Time::timeScale = 0;
}

// Time stays stopped here: with both answers hidden, Close is what sets the scale back to 1.
void InUpReview::Yes() {
    StartRoutine(OpenReview());
    Analytics::LogEvent("event_question_yes");
    _closeButton->transform().setLocalPosition({0, -75, 0});
    _yesButton->gameObject().SetActive(false);
    _noButton->gameObject().SetActive(false);
}

void InUpReview::No() {
    _questionObj->SetActive(false);
    Time::timeScale = 1;
    Analytics::LogEvent("event_question_no");
}

void InUpReview::Close() {
    _questionObj->SetActive(false);
    Time::timeScale = 1;
}

Routine InUpReview::OpenReview() {
    _inAppReviewManager = std::make_unique<ReviewManager>();
    auto request = _inAppReviewManager->RequestReviewFlow();
    while (!request->IsDone()) co_await NextFrame{};
    // A failed request launches nothing and pays nothing.
    if (request->Error() != ReviewErrorCode::NoError) co_return;
    _playReviewInfo = request->GetResult();
    auto launch = _inAppReviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->IsDone()) co_await NextFrame{};
    _playReviewInfo.reset();
    // The reward goes to the process-wide purse, so the handler holds nothing of this component.
    launch->AddCompleted([](ReviewOperation& op) {
        if (op.Error() != ReviewErrorCode::NoError) return;
        Serializator::Serialize(DataName::IsReview, 0);
        PlayerData::GetPlayerData().AddUsualCrystals(REVIEW_REWARD);
    });
}

}  // namespace rs
