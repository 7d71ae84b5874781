// UI: the notification banner (the level's INotifible) and the achievement banner. Neither keeps a
// queue: a message that arrives while its banner is out replaces the text and rides along on the
// schedule of the message that brought the banner out. Both run in game time, so a banner shown
// during a pause waits for the game to go on.
#include "game/ui/level/UI.h"

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/level/SoundList.h"
#include "game/ui/level/Slide.h"

namespace rs {

void UI::ShowNotification(const std::string& text, float time) {
    try {
        _notificationText->text = text;
        if (_inProcess) return;
        PlaySound(&SoundList::Notification);
        _notifiWindow->SetActive(true);
        slide::To(*_notifiWindow, slide::PlaceOf(*_finishAniamtionPosition), BANNER_SLIDE_SECONDS, false);
        _inProcess = true;
        StartRoutine(NotificationHide(time));
    } catch (const std::exception& e) {
        Log::Error("{}", std::string("Show notification Error ") + e.what());
    }
}

Routine UI::NotificationHide(float time) {
    co_await WaitSeconds{time};
    slide::To(*_notifiWindow, _notificationStartPosition, BANNER_SLIDE_SECONDS, false);
    co_await WaitSeconds{BANNER_SLIDE_SECONDS};
    slide::Show(_notifiWindow, false);
    _inProcess = false;
}

void UI::ShowAchieveNotification(const std::string& text, int countCrystals) {
    try {
        if (_achieveInProcess) {
            _achieveText->text = text;  // the shown reward stays
            return;
        }
        PlaySound(&SoundList::Done);
        _achieveText->text = text;
        _achievePriceText->text = std::to_string(countCrystals);
        _achieveWindow->SetActive(true);
        slide::To(*_achieveWindow, slide::PlaceOf(*_finishAchievePosition), BANNER_SLIDE_SECONDS, false);
        _achieveInProcess = true;
        StartRoutine(AchieveHide());
    } catch (const std::exception&) {
        // A banner that cannot show is not worth interrupting the run for.
    }
}

Routine UI::AchieveHide() {
    co_await WaitSeconds{ACHIEVE_STAY_SECONDS};
    slide::To(*_achieveWindow, _achieveStartPositon, BANNER_SLIDE_SECONDS, false);
    co_await WaitSeconds{BANNER_SLIDE_SECONDS};
    slide::Show(_achieveWindow, false);
    _achieveInProcess = false;
}

}  // namespace rs
