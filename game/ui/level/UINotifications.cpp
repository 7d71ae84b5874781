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
        Text* label = _notificationText.get();
        if (_inProcess) {
            if (label) label->text = text;
            return;
        }
        GameObject* window = _notifiWindow.get();
        if (!window) throw std::runtime_error("the scene gives the banner no window");
        PlaySound(&SoundList::Notification);
        if (label) label->text = text;
        window->SetActive(true);
        if (GameObject* to = _finishAniamtionPosition.get())
            slide::To(*window, slide::PlaceOf(*to), BANNER_SLIDE_SECONDS, false);
        _inProcess = true;
        StartRoutine(NotificationHide(time));
    } catch (const std::exception& e) {
        Log::Error("{}", std::string("Show notification Error ") + e.what());
    }
}

Routine UI::NotificationHide(float time) {
    co_await WaitSeconds{time};
    if (GameObject* window = _notifiWindow.get())
        slide::To(*window, _notificationStartPosition, BANNER_SLIDE_SECONDS, false);
    co_await WaitSeconds{BANNER_SLIDE_SECONDS};
    slide::Show(_notifiWindow, false);
    _inProcess = false;
}

void UI::ShowAchieveNotification(const std::string& text, int countCrystals) {
    try {
        if (_achieveInProcess) {
            if (Text* t = _achieveText.get()) t->text = text;  // the shown reward stays
            return;
        }
        GameObject* window = _achieveWindow.get();
        if (!window) return;
        PlaySound(&SoundList::Done);
        if (Text* t = _achieveText.get()) t->text = text;
        if (Text* t = _achievePriceText.get()) t->text = std::to_string(countCrystals);
        window->SetActive(true);
        if (GameObject* to = _finishAchievePosition.get())
            slide::To(*window, slide::PlaceOf(*to), BANNER_SLIDE_SECONDS, false);
        _achieveInProcess = true;
        StartRoutine(AchieveHide());
    } catch (const std::exception&) {
        // A banner that cannot show is not worth interrupting the run for.
    }
}

Routine UI::AchieveHide() {
    co_await WaitSeconds{ACHIEVE_STAY_SECONDS};
    if (GameObject* window = _achieveWindow.get())
        slide::To(*window, _achieveStartPositon, BANNER_SLIDE_SECONDS, false);
    co_await WaitSeconds{BANNER_SLIDE_SECONDS};
    slide::Show(_achieveWindow, false);
    _achieveInProcess = false;
}

}  // namespace rs
