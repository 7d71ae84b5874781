#pragma once
// Interstitial adverts, served locally: an advert "loads" after a set latency (or fails: no fill,
// offline), covers the screen for a few seconds when shown and then reports that it was closed.
// Every outcome the game must handle (loaded, not loaded, closed) can be played by changing the
// settings, which come from the "adverts" section of <data dir>/platform.json:
//   {"adverts": {"fill": 1.0, "latency": 0.5, "offline": false, "show_seconds": 2.0,
//                "units": {"level": "...", "start": "..."}}}
//
// Notifications (loaded, failed, opening, closed) are delivered on the main thread from the
// engine loop's input phase, never from inside LoadAd or Show, so a handler may do anything a
// frame may. Timing uses unscaled time: a paused game still sees its advert close.
#include "engine/core/Action.h"

#include <memory>
#include <string>

namespace rs {

struct AdvertSettings {
    float fill = 1.0f;            // share of requests that get an advert, 0..1
    float latency = 0.5f;         // seconds until a request is answered
    bool offline = false;         // every request fails with "offline"
    float showSeconds = 2.0f;     // how long the overlay stays before it closes itself
    std::string levelUnitId = "local/interstitial/level";
    std::string startUnitId = "local/interstitial/start";
};

class InterstitialAd {
public:
    struct Slot;

private:
    std::shared_ptr<Slot> _slot;  // first: the notification references below point into it

public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Requests an advert with the default request; the answer comes after the latency.
    void LoadAd();
    bool IsLoaded() const;
    // Shows the loaded advert; does nothing (and returns false) when none is loaded.
    bool Show();
    const std::string& adUnitId() const;

    Action<>& OnAdLoaded;
    Action<const std::string&>& OnAdFailedToLoad;  // reason: "no fill", "offline"
    Action<>& OnAdOpening;
    Action<>& OnAdClosed;
};

namespace Adverts {

// Reads the settings file once a run (missing: defaults; malformed: defaults and one log line
// naming it); later calls do nothing. Adverts, settings and timers belong to the running Engine:
// a fresh engine has none and reads the settings again.
void Initialize();
AdvertSettings& Settings();

// What the interface draws while an advert covers the screen.
struct Overlay {
    bool visible = false;
    float remaining = 0;  // seconds until it closes itself
    std::string adUnitId;
};
Overlay CurrentOverlay();
// The overlay's close button: closes the advert now (the notification still comes from the loop).
void CloseOverlay();

// Advances timers and delivers notifications. Hooked into the running engine automatically;
// callable directly from tests that step time themselves.
void Update(float unscaledDt);
// The service loses every advert, as a crashed advert process would: the overlay goes and no
// notification ever comes. For playing that failure through; the settings stay.
void LoseAdverts();

}  // namespace Adverts
}  // namespace rs
