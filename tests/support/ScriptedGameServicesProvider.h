#pragma once
// A scripted game-services provider for tests: sign-in succeeds or fails as told, calls are counted,
// and completions are held until the test answers them (from any thread), or given at once.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gameservices/GameServices.h"

namespace af::test {

class ScriptedGameServicesProvider : public GameServicesProvider {
public:
    bool signInSucceeds = true;
    bool answerAtOnce = true;  // false: completions wait in `held` for the test
    int authenticateCalls = 0;
    std::vector<std::pair<int64_t, std::string>> reports;  // score, leaderboard
    std::vector<std::function<void()>> held;
    LeaderboardPage page{true, "High scores", {}, std::nullopt};

    void Authenticate(Done done) override {
        ++authenticateCalls;
        Answer([this, done] {
            authenticated_ = signInSucceeds;
            done(signInSucceeds);
        });
    }
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalPlayerName() const override { return "Tester"; }
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override {
        reports.emplace_back(score, leaderboardId);
        Answer([this, done] { done(authenticated_); });
    }
    void LoadScores(const std::string&, int, std::function<void(LeaderboardPage)> done) override {
        Answer([this, done] { done(page); });
    }

private:
    void Answer(std::function<void()> f) {
        if (answerAtOnce) f();
        else held.push_back(std::move(f));
    }
    std::atomic<bool> authenticated_{false};
};

}  // namespace af::test
