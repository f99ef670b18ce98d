/*
 * Gathers play statistics frame by frame and prints them as one JSON object. InstallRunReport
 * registers the report along with systems whose logs it later merges. From then on EndFrame times
 * the frame and hands the current GameManager to Observe, which overwrites the newest Run record,
 * so a record ends up holding the last values seen. WriteJson changes nothing here: it totals the
 * records and adds the advertisement, leaderboard and other systems' figures.
 */
#include "app/RunReport.h"

#include "app/AutopilotShopper.h"
#include "app/RunReportCoinRush.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/RunReportRewards.h"
#include "app/ScreenLog.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/OnlineGameServicesProvider.h"
#include "platform/math/Saturating.h"
#include "platform/ui/ScreenNotice.h"
#include "progress/SaveManager.h"
#include "run/GameManager.h"
#include "services/AdsManager.h"
#include "services/GameService.h"

namespace af {
namespace {

// What a run put into the store (null while it is not banked): the coins and their three shares, the
// counters as banked, and what its game over showed.
nlohmann::ordered_json Banking(const EndOfRun& end) {
    // Null keeps a run that is not banked apart from one that banked 0 coins.
    if (!end.banked) return nullptr;
    return {{"coins", end.coinsBanked}, {"scoreBonus", end.scoreBonus}, {"killsBonus", end.killBonus},
            {"coinBonus", end.coinBonus}, {"score", end.score}, {"bossKills", end.bossKills},
            {"stage", end.stage}, {"checkpoint", end.checkpoint}, {"newHighScore", end.newHighScore},
            {"interstitialShown", end.interstitialShown}, {"doubleScoreOffers", end.doubleScoreOffers},
            {"doubleScoreGranted", end.doubleScoreGranted}};
}

// Three decimals, so 12.34567 becomes 12.346; for milliseconds that is a microsecond.
double Rounded(double v) { return std::round(v * 1000) / 1000; }

// Without a save manager the balance counts as 0, so the report still works.
int SavedCoins() {
    SaveManager* save = SaveManager::GetInstance();
    return save ? save->coins() : 0;
}

}  // namespace

RunReport& InstallRunReport(Engine& engine, uint64_t seed) {
    RunReport& report = engine.GetSystem<RunReport>();
    report.seed = seed;
    // The results are dropped because only the systems' presence matters: WriteJson looks each one
    // up with FindSystem and leaves out its part when it is absent.
    engine.GetSystem<ScreenLog>();
    engine.GetSystem<RewardFlowLog>();
    engine.GetSystem<CoinRushReport>();
    return report;
}

// Starting the clock here gives the first EndFrame a valid time to subtract, though that interval
// is then thrown away.
RunReport::RunReport(Engine& engine) : engine_(engine), lastEnd_(std::chrono::steady_clock::now()) {}

// Frames are counted one ahead of intervals: after three calls frameCount_ is 3, but only two
// intervals have been added to realSeconds_.
void RunReport::EndFrame(Engine&) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - lastEnd_).count();
    lastEnd_ = now;
    // The first interval holds whatever ran before the loop; it is not a frame.
    if (frameCount_ > 0) {
        realSeconds_ += ms / 1000;
        // With measureFrames off, real time still adds up; only the histogram is left to
        // AddFrameTime.
        if (measureFrames) frameMs_.Add(ms);
    } else {
        // The balance at the end of the first frame is the baseline that coinsBanked subtracts.
        coinsAtStart_ = SavedCoins();
    }
    ++frameCount_;
    // With no run controller, the last record simply keeps its values.
    if (GameManager* run = GameManager::singleton.get()) Observe(*run);
}

void RunReport::Observe(GameManager& run) {
    if (watching_.get() != &run) {
        // A new opening of the gameplay scene: a new run.
        watching_.Reset(&run);
        runs_.push_back({});
        runs_.back().startedAt = engine_.time.time;
        // The previous run may have been left in GAMEOVER; starting from PLAY makes a life lost by
        // the first look at this run count as a change.
        lastState_ = GameState::PLAY;
    }
    Run& r = runs_.back();
    // The stage is taken from the handoff record on the run's first frame; 0 until then.
    if (run.level > 0 && r.startStage == 0) r.startStage = run.level;
    // The highest stage is kept, even if the controller's level later drops.
    r.stageReached = std::max(r.stageReached, run.level);
    // The controller holds running totals, so these are assigned, not added; adding would count
    // the same kill again every frame.
    r.score = run.score;
    r.kills = run.totalEnemyKills;
    r.bossKills = run.totalBossKills;
    r.coins = run.in_Game_Money;
    r.seconds = engine_.time.time - r.startedAt;
    r.checkpoint = run.checkpointTemp;
    // Copied every frame, also after the game over, so banking that happens some frames later
    // still reaches the record.
    r.end = run.endOfRun;
    ObserveBosses(engine_, run, r.bosses);
    const GameState state = run.gameState;
    // Only changes of state count, so a long stay in DEAD costs one life. PLAY, DEAD, PLAY, DEAD,
    // PLAY, GAMEOVER gives livesLost 3: two from DEAD and one from GAMEOVER.
    if (state != lastState_) {
        // A lost life passes through DEAD; the last one goes straight to the game over.
        const Run::LifeLost loss{engine_.time.time - r.startedAt, run.level};
        if (state == GameState::DEAD && lastState_ == GameState::PLAY) ++r.livesLost, r.lifeLosses.push_back(loss);
        // Only the first game over of a run counts; a later one neither takes another life nor
        // moves gameOverAt.
        if (state == GameState::GAMEOVER && !r.gameOver) {
            ++r.livesLost;
            r.lifeLosses.push_back(loss);
            r.gameOver = true;
            // This is time on the engine's clock, while a loss is timed from the run's start: a
            // run started at 20 and over at 95 has a loss at 75 and gameOverAt 95.
            r.gameOverAt = engine_.time.time;
        }
        lastState_ = state;
    }
}

RunReport::FrameTimes RunReport::frameTimes() const {
    FrameTimes t;
    // Without samples all fields stay 0, and the histogram is not asked for percentiles of
    // nothing.
    if (frameMs_.count() == 0) return t;
    t.meanMs = frameMs_.mean();
    t.p50Ms = frameMs_.Percentile(0.50);
    t.p90Ms = frameMs_.Percentile(0.90);
    t.p99Ms = frameMs_.Percentile(0.99);
    t.maxMs = frameMs_.max();
    return t;
}

int RunReport::gameOvers() const {
    int n = 0;
    // The flag adds as 0 or 1.
    for (const Run& r : runs_) n += r.gameOver;
    return n;
}

int RunReport::coinsBanked() const {
    // This is the net change of the balance: from 500 at the start to 620 now gives 120. Before
    // the first frame there is no baseline, so the answer is 0.
    return frameCount_ > 0 ? SaturatingSubtract(SavedCoins(), coinsAtStart_) : 0;
}

void RunReport::WriteJson(std::ostream& out) const {
    nlohmann::ordered_json j;
    int stage = 0, kills = 0, bossKills = 0, coins = 0, lives = 0;
    int64_t score = 0, bestScore = 0;
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const Run& r : runs_) {
        stage = std::max(stage, r.stageReached);
        // Totals stop at the type's limit instead of overflowing. Runs scoring 300 and 500 give
        // score 800 and bestScore 500.
        score = SaturatingAdd(score, r.score);
        bestScore = std::max(bestScore, r.score);
        kills = SaturatingAdd(kills, r.kills);
        bossKills = SaturatingAdd(bossKills, r.bossKills);
        coins = SaturatingAdd(coins, r.coins);
        lives += r.livesLost;
        nlohmann::ordered_json losses = nlohmann::ordered_json::array();
        for (const Run::LifeLost& l : r.lifeLosses) losses.push_back({{"at", Rounded(l.at)}, {"stage", l.stage}});
        // Where a value may be missing, the explicit JSON conversion gives both branches of the
        // conditional one type, and nullptr becomes JSON null.
        runs.push_back({{"startStage", r.startStage}, {"stageReached", r.stageReached}, {"score", r.score},
                        {"kills", r.kills}, {"bossKills", r.bossKills}, {"coins", r.coins},
                        {"livesLost", r.livesLost}, {"livesLostAt", losses}, {"gameOver", r.gameOver}, {"seconds", Rounded(r.seconds)},
                        {"checkpoint", r.checkpoint},
                        {"gameOverAt", r.gameOver ? nlohmann::ordered_json(Rounded(r.gameOverAt)) : nullptr},
                        {"banked", Banking(r.end)},
                        {"totalBossKills", r.bossKills}, {"bosses", BossesJson(r.bosses)}});
    }
    j["seed"] = seed;
    j["stageReached"] = stage;
    j["score"] = score;
    j["bestScore"] = bestScore;
    j["kills"] = kills;
    j["bossKills"] = bossKills;
    j["totalBossKills"] = bossKills;
    j["coins"] = coins;
    j["coinsBanked"] = coinsBanked();
    j["livesLost"] = lives;
    j["gameOvers"] = gameOvers();
    // Program totals of the advertisements (the registered manager lives for the whole program).
    const AdsManager* ads = AdsManager::instance.get();
    j["interstitialsShown"] = ads ? ads->interstitialsShown : 0;
    j["adRequests"] = ads ? ads->adRequests : 0;
    j["adFailures"] = ads ? ads->adFailures : 0;
    // The leaderboard: which provider, whether the player got signed in, high scores posted and confirmed.
    const GameService* service = GameService::instance.get();
    // A null provider makes the cast null too, so online is then false.
    j["leaderboard"] = {
        {"online", dynamic_cast<const OnlineGameServicesProvider*>(GameServices::provider().get()) != nullptr},
        {"signedIn", GameServices::IsAuthenticated()},
        {"scoresPosted", service ? service->scoresPosted : 0},
        {"scoresAcknowledged", service ? service->scoresAcknowledged : 0}};
    j["frames"] = frameCount_;
    j["gameSeconds"] = Rounded(engine_.time.time);
    j["realSeconds"] = Rounded(realSeconds_);
    const FrameTimes t = frameTimes();
    j["frameTimeMs"] = {{"mean", Rounded(t.meanMs)}, {"p50", Rounded(t.p50Ms)}, {"p90", Rounded(t.p90Ms)},
                        {"p99", Rounded(t.p99Ms)}, {"max", Rounded(t.maxMs)}};
    j["runs"] = runs;
    if (const auto* rush = engine_.FindSystem<CoinRushReport>()) j["coinRush"] = rush->Json();
    // The shopper hands over text; parsing it nests a real object under shop instead of a quoted
    // string. Malformed text would throw here.
    if (const auto* shopper = engine_.FindSystem<AutopilotShopper>())
        j["shop"] = nlohmann::ordered_json::parse(shopper->ReportJson());
    if (const ScreenLog* screens = engine_.FindSystem<ScreenLog>()) {
        // The log needs a name of its own: items() refers to the object it is called on, which
        // must outlive the loop. Its keys land at the top level, replacing any equal key set
        // earlier.
        const nlohmann::ordered_json log = screens->Json();
        for (auto& [key, value] : log.items()) j[key] = value;
    }
    if (const RewardFlowLog* rewards = engine_.FindSystem<RewardFlowLog>()) j["rewardFlows"] = rewards->Json();
    // What the player was told on screen (a save that could not be used, say).
    const ScreenNotice* notice = engine_.FindSystem<ScreenNotice>();
    j["notices"] = notice ? notice->shownTexts() : std::vector<std::string>{};
    // The whole text is built before any of it is written. dump throws on a string that is not
    // valid UTF-8.
    out << j.dump(2) << "\n";
}

std::string RunReport::Json() const {
    std::ostringstream s;
    WriteJson(s);
    return s.str();
}

}  // namespace af
