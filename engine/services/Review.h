#pragma once
// In-app review, served locally. A review client requests a review flow (an asynchronous
// operation that ends with an error code and, on success, a ticket) and launches it with the
// ticket; the launch shows a local prompt for a few seconds and then completes with an error
// code. Both outcomes are settings, so every path the game must handle can be played and tested:
// the "review" section of <data dir>/platform.json,
//   {"review": {"request": "ok", "launch": "ok", "latency": 0.3, "prompt_seconds": 1.5}}
// where "request" and "launch" are "ok" or an error name (ErrorName below).
//
// Operations advance in unscaled time (the game is paused behind the question window) from the
// engine loop's input phase; completion handlers run there, on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

enum class ReviewErrorCode { NoError, ServiceUnavailable, NetworkError, Cancelled, InvalidTicket, Unknown };

// The ticket a successful request hands out; one launch spends it.
struct ReviewInfo {
    int id = 0;
};

class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    // The ticket of a successful request (null otherwise, and for a launch).
    const std::shared_ptr<ReviewInfo>& GetResult() const { return _result; }
    // Runs `fn` when the operation completes; at once if it already has.
    void AddCompleted(std::function<void(ReviewOperation&)> fn);

    // Service side.
    void Finish(ReviewErrorCode error, std::shared_ptr<ReviewInfo> result = nullptr);
    float remaining = 0;

private:
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    std::shared_ptr<ReviewInfo> _result;
    std::vector<std::function<void(ReviewOperation&)>> _completed;
};

// The review client.
class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& ticket);
};

namespace Review {

struct ReviewSettings {
    ReviewErrorCode request = ReviewErrorCode::NoError;
    ReviewErrorCode launch = ReviewErrorCode::NoError;
    float latency = 0.3f;        // seconds until a request is answered
    float promptSeconds = 1.5f;  // how long the local prompt stays up
};

ReviewSettings& Settings();
// Reads the settings file (missing: defaults; malformed: defaults and one log line naming it).
void LoadSettings();

// "ok", "service_unavailable", "network", "cancelled", "invalid_ticket", "unknown".
const char* ErrorName(ReviewErrorCode e);
bool ParseError(const std::string& name, ReviewErrorCode& out);

// What the interface draws while the prompt is up.
struct Prompt {
    bool visible = false;
    float remaining = 0;
};
Prompt CurrentPrompt();

// Advances operations and runs completions. Hooked into the running engine automatically.
// Operations, tickets and settings belong to that engine: a fresh one has none.
void Update(float unscaledDt);

}  // namespace Review
}  // namespace rs
