// The local review service: outcomes from settings, single-use tickets, completion handlers.
#include "engine/core/Log.h"
#include "engine/services/Review.h"

#include "TempDataDir.h"

#include <fstream>

namespace rs::test {
namespace {

// Adds two helpers to the temporary data directory: one writes the settings file, the other
// advances the service's clock without running engine frames.
class ReviewService : public TempDataDir {
protected:
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadSettings reads it.
    void Settings(const std::string& json) { std::ofstream(dir + "/platform.json") << json; }
    static void Run(float seconds) {
        // Fixed steps of 0.01 s, with any fraction of a step dropped: Run(0.1f) makes ten updates.
        for (int i = 0; i < int(seconds * 100); ++i) Review::Update(0.01f);
    }
};

TEST_F(ReviewService, RequestGivesATicketAfterTheLatencyAndTheLaunchShowsThePrompt) {
    Review::Settings().latency = 0.2f;
    Review::Settings().promptSeconds = 1;
    ReviewManager client;
    auto request = client.RequestReviewFlow();
    Run(0.1f);
    EXPECT_FALSE(request->IsDone());
    // Brings the total to 0.25 s, past the 0.2 s latency; the first 0.1 s was short of it.
    Run(0.15f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->GetResult());

    auto launch = client.LaunchReviewFlow(*request->GetResult());
    // The prompt shows as soon as the launch is made, before any update.
    EXPECT_TRUE(Review::CurrentPrompt().visible);
    Run(1.05f);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_FALSE(Review::CurrentPrompt().visible);
}

TEST_F(ReviewService, ATicketIsGoodForOneLaunch) {
    ReviewManager client;
    auto request = client.RequestReviewFlow();
    Run(1);
    // A copy, so both launches present the same ticket. The second is refused at once, with no
    // update in between, while the first has not been run to its end.
    ReviewInfo ticket = *request->GetResult();
    client.LaunchReviewFlow(ticket);
    auto again = client.LaunchReviewFlow(ticket);
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidTicket);
    auto madeUp = client.LaunchReviewFlow(ReviewInfo{42});
    EXPECT_EQ(madeUp->Error(), ReviewErrorCode::InvalidTicket);
}

TEST_F(ReviewService, CompletionHandlersRunOnceAndAtOnceWhenAlreadyDone) {
    ReviewManager client;
    auto request = client.RequestReviewFlow();
    int calls = 0;
    request->AddCompleted([&](ReviewOperation&) { ++calls; });
    Run(1);
    Run(1);
    EXPECT_EQ(calls, 1);
    // Runs inside AddCompleted, taking the count from 1 to 11. An operation that was not yet done
    // would add 100 instead.
    request->AddCompleted([&](ReviewOperation& op) { calls += op.IsDone() ? 10 : 100; });
    EXPECT_EQ(calls, 11);
}

TEST_F(ReviewService, OutcomesComeFromTheSettingsFile) {
    Settings(R"({"review": {"request": "ok", "launch": "cancelled", "latency": 0, "prompt_seconds": 0.5}})");
    Review::LoadSettings();
    EXPECT_EQ(Review::Settings().launch, ReviewErrorCode::Cancelled);
    EXPECT_FLOAT_EQ(Review::Settings().promptSeconds, 0.5f);
    ReviewManager client;
    auto request = client.RequestReviewFlow();
    Run(0.05f);
    auto launch = client.LaunchReviewFlow(*request->GetResult());
    Run(0.6f);
    EXPECT_EQ(launch->Error(), ReviewErrorCode::Cancelled);

    // Replaces the whole file, so the cancelled launch outcome is no longer in it. A failed
    // request has an error and no ticket.
    Settings(R"({"review": {"request": "network"}})");
    Review::LoadSettings();
    auto failed = client.RequestReviewFlow();
    Run(1);
    EXPECT_EQ(failed->Error(), ReviewErrorCode::NetworkError);
    EXPECT_FALSE(failed->GetResult());
}

TEST_F(ReviewService, ABadSettingsFileFallsBackToDefaultsAndSaysWhere) {
    // The first text is valid JSON with an unknown outcome name; the second is cut off inside an
    // array.
    for (const char* text : {R"({"review": {"launch": "maybe"}})", "{\n\"review\": [1,\n"}) {
        Settings(text);
        // A value other than the default, so the NoError expected below must come from
        // LoadSettings and not from an earlier state.
        Review::Settings().launch = ReviewErrorCode::Unknown;
        Log::StartCapture();
        Review::LoadSettings();
        auto lines = Log::Captured();
        // Capture ends before the assertions, so a fatal one cannot leave it running for later
        // tests.
        Log::StopCapture();
        EXPECT_EQ(Review::Settings().launch, ReviewErrorCode::NoError) << text;
        ASSERT_FALSE(lines.empty()) << text;
        EXPECT_NE(lines.back().find("platform.json"), std::string::npos) << lines.back();
    }
}

TEST_F(ReviewService, ErrorNamesReadBack) {
    for (auto e : {ReviewErrorCode::NoError, ReviewErrorCode::ServiceUnavailable, ReviewErrorCode::NetworkError,
                   ReviewErrorCode::Cancelled, ReviewErrorCode::InvalidTicket, ReviewErrorCode::Unknown}) {
        ReviewErrorCode back{};
        ASSERT_TRUE(Review::ParseError(Review::ErrorName(e), back));
        EXPECT_EQ(back, e);
    }
    ReviewErrorCode x{};
    // Settings files spell this outcome in lower case; the capitals must not match.
    EXPECT_FALSE(Review::ParseError("OK", x));
}

}  // namespace
}  // namespace rs::test
