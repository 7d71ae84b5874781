/*
 * Plays out review requests and launches as timed operations held in per-engine state. A request
 * or launch queues an operation with a countdown; Update, hooked into the input phase, counts it
 * down, picks the outcome from the settings and calls Finish, which runs the handlers. A
 * successful request also registers a ticket id in openTickets, and a launch must present such an
 * id, so a request has to complete before its launch can start.
 */
#include "engine/services/Review.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DataDir.h"
#include "engine/services/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace rs {
namespace {

struct Running {
    std::shared_ptr<ReviewOperation> op;
    bool isLaunch = false;
};

struct State {
    Review::ReviewSettings settings;
    std::vector<Running> running;
    std::set<int> openTickets;
    int nextTicket = 0;
};

State& S() { return Engine::Get().service<State>(); }

// With no current engine this does nothing. The address of the state serves as the hook's key.
void EnsureHooked() {
    if (Engine* e = Engine::Current()) e->AddHookOnce(&S(), Hook::Input, [] { Review::Update(Time::unscaledDeltaTime); });
}

constexpr std::pair<ReviewErrorCode, const char*> kNames[] = {
    {ReviewErrorCode::NoError, "ok"},
    {ReviewErrorCode::ServiceUnavailable, "service_unavailable"},
    {ReviewErrorCode::NetworkError, "network"},
    {ReviewErrorCode::Cancelled, "cancelled"},
    {ReviewErrorCode::InvalidTicket, "invalid_ticket"},
    {ReviewErrorCode::Unknown, "unknown"},
};

}  // namespace

void ReviewOperation::AddCompleted(std::function<void(ReviewOperation&)> fn) {
    if (!fn) return;
    if (_done)
        fn(*this);
    else
        _completed.push_back(std::move(fn));
}

void ReviewOperation::Finish(ReviewErrorCode error, std::shared_ptr<ReviewInfo> result) {
    if (_done) return;
    _done = true;
    _error = error;
    _result = std::move(result);
    // The handlers are moved out and _done is already set, so a handler that calls AddCompleted on
    // this operation runs its function at once instead of growing the vector being looped over.
    auto handlers = std::move(_completed);
    _completed.clear();
    for (auto& h : handlers) h(*this);
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    EnsureHooked();
    auto op = std::make_shared<ReviewOperation>();
    // Even with a latency of 0 the operation completes in a later Update, not inside this call, so
    // the caller has time to add handlers. With 0.0f as the first argument, max also turns NaN
    // into 0.
    op->remaining = std::max(0.0f, S().settings.latency);
    S().running.push_back({op, false});
    return op;
}

// The ticket is spent when the launch starts, so a launch that later ends in an error has still
// used it up.
std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& ticket) {
    EnsureHooked();
    auto op = std::make_shared<ReviewOperation>();
    // A ticket is good for one launch; a made-up or spent one fails at once, without a prompt.
    if (!S().openTickets.erase(ticket.id)) {
        op->Finish(ReviewErrorCode::InvalidTicket);
        return op;
    }
    op->remaining = std::max(0.0f, S().settings.promptSeconds);
    S().running.push_back({op, true});
    return op;
}

namespace Review {

ReviewSettings& Settings() { return S().settings; }

const char* ErrorName(ReviewErrorCode e) {
    for (auto& [code, name] : kNames)
        if (code == e) return name;
    return "unknown";
}

// Leaves out untouched when the name is not in the table.
bool ParseError(const std::string& name, ReviewErrorCode& out) {
    for (auto& [code, n] : kNames)
        if (name == n) {
            out = code;
            return true;
        }
    return false;
}

void LoadSettings() {
    EnsureHooked();
    ReviewSettings d;
    bool ok = PlatformSettings::ReadSection("review", [&d](const nlohmann::json& r) {
        for (auto [key, field] : {std::pair{"request", &d.request}, std::pair{"launch", &d.launch}}) {
            if (!r.contains(key)) continue;
            std::string v = r.at(key).get<std::string>();
            if (!ParseError(v, *field))
                throw std::invalid_argument(std::string("\"") + key + "\" must be \"ok\" or an error name, got \"" + v + "\"");
        }
        d.latency = r.value("latency", d.latency);
        d.promptSeconds = r.value("prompt_seconds", d.promptSeconds);
    });
    // A failed read may have filled d halfway, so its values are dropped as a whole.
    S().settings = ok ? d : ReviewSettings{};
}

Prompt CurrentPrompt() {
    for (auto& r : S().running)
        if (r.isLaunch && !r.op->IsDone()) return {true, r.op->remaining};
    return {};
}

void Update(float dt) {
    auto& st = S();
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Finish what is due first, then run handlers: a handler may start a new operation.
    std::vector<Running> due;
    // With 0.3 s of latency and steps of 0.2 s, the first step leaves 0.1 and the second goes
    // below zero, which makes the operation due.
    for (auto it = st.running.begin(); it != st.running.end();) {
        it->op->remaining -= dt;
        if (it->op->remaining <= 0 || it->op->IsDone()) {
            due.push_back(*it);
            it = st.running.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due) {
        // A handler run earlier in this loop may have finished this one already.
        if (r.op->IsDone()) continue;
        if (r.isLaunch) {
            r.op->Finish(st.settings.launch);
        } else if (st.settings.request != ReviewErrorCode::NoError) {
            r.op->Finish(st.settings.request);
        } else {
            // Ids start at 1, so a default ReviewInfo with id 0 never matches an open ticket.
            auto ticket = std::make_shared<ReviewInfo>(ReviewInfo{++st.nextTicket});
            st.openTickets.insert(ticket->id);
            r.op->Finish(ReviewErrorCode::NoError, std::move(ticket));
        }
    }
}

}  // namespace Review
}  // namespace rs
