/*
 * Plays interstitial adverts as a small state machine driven by Update. The advert object owns its
 * slot, while the engine-held State keeps weak references, so destroying an advert also withdraws
 * it from the service. LoadAd and Show set a state and start a countdown; Update runs the
 * countdowns, moves finished ones to their next state and queues notifications, then delivers that
 * queue in a second pass.
 */
#include "engine/services/Adverts.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DataDir.h"
#include "engine/services/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rs {

enum class AdState { Idle, Loading, Loaded, Showing };

struct InterstitialAd::Slot {
    std::string unit;
    AdState state = AdState::Idle;
    // One countdown serves both waits: seconds until the answer while Loading, seconds until the
    // overlay closes while Showing.
    float timer = 0;
    Action<> loaded;
    Action<const std::string&> failed;
    Action<> opening;
    Action<> closed;
};

namespace {

struct Pending {
    std::weak_ptr<InterstitialAd::Slot> slot;
    enum Kind { Loaded, Failed, Opening, Closed } kind;
    std::string reason;
};

struct State {
    AdvertSettings settings;
    std::vector<std::weak_ptr<InterstitialAd::Slot>> slots;
    std::vector<Pending> pending;
    std::weak_ptr<InterstitialAd::Slot> showing;
    long requests = 0;  // answered requests, for the fill pattern
    bool initialized = false;
};

State& S() { return Engine::Get().service<State>(); }

void EnsureHooked() {
    if (Engine* e = Engine::Current()) e->AddHookOnce(&S(), Hook::Input, [] { Adverts::Update(Time::unscaledDeltaTime); });
}

// Fill as an exact, repeatable pattern: of every n requests, round(n * fill) are filled.
bool NextRequestFilled() {
    float fill = std::clamp(S().settings.fill, 0.0f, 1.0f);
    long n = S().requests++;
    // With fill 0.5, request n = 0 compares floor(0.5) with floor(0) and is refused; n = 1
    // compares floor(1.0) with floor(0.5) and is filled, so every second request succeeds.
    return std::floor(double(n + 1) * fill) > std::floor(double(n) * fill);
}

}  // namespace

InterstitialAd::InterstitialAd(std::string adUnitId)
    : _slot(std::make_shared<Slot>()),
      OnAdLoaded(_slot->loaded),
      OnAdFailedToLoad(_slot->failed),
      OnAdOpening(_slot->opening),
      OnAdClosed(_slot->closed) {
    _slot->unit = std::move(adUnitId);
    S().slots.push_back(_slot);
    EnsureHooked();
}

InterstitialAd::~InterstitialAd() {
    // A destroyed advert that was on screen takes its overlay with it.
    if (S().showing.lock() == _slot) S().showing.reset();
}

void InterstitialAd::LoadAd() {
    EnsureHooked();
    if (_slot->state == AdState::Showing || _slot->state == AdState::Loaded) return;
    _slot->state = AdState::Loading;
    // Calling again while Loading restarts the wait and still yields one answer. Latency is fixed
    // here, but offline and fill are read when the wait ends.
    _slot->timer = std::max(0.0f, S().settings.latency);
}

bool InterstitialAd::IsLoaded() const { return _slot->state == AdState::Loaded; }

bool InterstitialAd::Show() {
    EnsureHooked();
    if (_slot->state != AdState::Loaded) {
        Log::Info("Interstitial '{}' not loaded: nothing shown", _slot->unit);
        return false;
    }
    if (auto other = S().showing.lock(); other && other != _slot) return false;  // one overlay at a time
    _slot->state = AdState::Showing;
    _slot->timer = std::max(0.0f, S().settings.showSeconds);
    S().showing = _slot;
    // Queued before Update can add Closed, so handlers see the opening first even when showSeconds
    // is 0 and both go out in one batch.
    S().pending.push_back({_slot, Pending::Opening, {}});
    return true;
}

const std::string& InterstitialAd::adUnitId() const { return _slot->unit; }

namespace Adverts {

AdvertSettings& Settings() { return S().settings; }

void Initialize() {
    EnsureHooked();
    // Once a run: every screen that shows adverts asks, the file is read by the first.
    if (S().initialized) return;
    S().initialized = true;
    AdvertSettings d;
    bool ok = PlatformSettings::ReadSection("adverts", [&d](const nlohmann::json& a) {
        d.fill = a.value("fill", d.fill);
        d.latency = a.value("latency", d.latency);
        d.offline = a.value("offline", d.offline);
        d.showSeconds = a.value("show_seconds", d.showSeconds);
        if (a.contains("units")) {
            d.levelUnitId = a.at("units").value("level", d.levelUnitId);
            d.startUnitId = a.at("units").value("start", d.startUnitId);
        }
    });
    // A read that fails part way may already have changed d, so fresh defaults replace it whole.
    // Either way, earlier edits made through Settings() are overwritten.
    S().settings = ok ? d : AdvertSettings{};
}

Overlay CurrentOverlay() {
    auto s = S().showing.lock();
    if (!s) return {};
    return {true, s->timer, s->unit};
}

void CloseOverlay() {
    if (auto s = S().showing.lock()) s->timer = 0;
}

void Update(float dt) {
    auto& st = S();
    // A NaN would make the timer > 0 tests below false and end each running wait at once.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Dropping dead slots first lets the loop use lock() unchecked; no handler runs inside it to
    // destroy an advert.
    std::erase_if(st.slots, [](auto& w) { return w.expired(); });
    for (auto& w : st.slots) {
        auto s = w.lock();
        if (s->state == AdState::Loading) {
            s->timer -= dt;
            if (s->timer > 0) continue;
            if (st.settings.offline) {
                s->state = AdState::Idle;
                st.pending.push_back({s, Pending::Failed, "offline"});
            } else if (NextRequestFilled()) {
                s->state = AdState::Loaded;
                st.pending.push_back({s, Pending::Loaded, {}});
            } else {
                s->state = AdState::Idle;
                st.pending.push_back({s, Pending::Failed, "no fill"});
            }
        } else if (s->state == AdState::Showing) {
            s->timer -= dt;
            if (s->timer > 0) continue;
            // A shown interstitial is spent: the next show needs a new load.
            s->state = AdState::Idle;
            if (st.showing.lock() == s) st.showing.reset();
            st.pending.push_back({s, Pending::Closed, {}});
        }
    }
    // Handlers may call Show or create adverts, so they run on a detached batch: an opening queued
    // by a loaded handler waits for the next Update.
    auto batch = std::move(st.pending);
    st.pending.clear();
    for (auto& p : batch) {
        // An earlier handler may have destroyed this advert. Holding the lock also keeps the slot
        // alive if its own handler does so.
        auto s = p.slot.lock();
        if (!s) continue;
        switch (p.kind) {
            case Pending::Loaded: s->loaded.Invoke(); break;
            case Pending::Failed: s->failed.Invoke(p.reason); break;
            case Pending::Opening: s->opening.Invoke(); break;
            case Pending::Closed: s->closed.Invoke(); break;
        }
    }
}

void LoseAdverts() {
    auto& st = S();
    // Adverts the game still holds keep their state, but Update no longer reaches their timers;
    // only construction registers a slot.
    st.slots.clear();
    st.pending.clear();
    st.showing.reset();
}

}  // namespace Adverts
}  // namespace rs
