#include "platform/gameservices/GameServices.h"

#include <mutex>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/JobQueue.h"
#include "platform/gameservices/LeaderboardScreen.h"
#include "platform/gameservices/LocalGameServicesProvider.h"

namespace af {
namespace {

struct PlatformState {
    std::mutex mutex;
    std::shared_ptr<GameServicesProvider> provider;
    bool initialised = false;
    bool active = false;
    // Each activation is a session; a completion belonging to an earlier one (its engine has ended) is
    // dropped rather than run in a later engine's frame.
    uint64_t session = 0;
};

// Never destroyed: a provider's thread may still hand in a completion while the program exits.
PlatformState& State() {
    static auto* state = new PlatformState;
    return *state;
}

// Completions come back here from the provider's thread and run on the main thread.
JobQueue& Completions() {
    static auto* queue = new JobQueue;
    return *queue;
}

uint64_t Session() {
    PlatformState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.session;
}

void EndSession() {
    PlatformState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.session;
    s.active = false;
}

std::shared_ptr<GameServicesProvider> CurrentProvider() {
    PlatformState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.provider) s.provider = LocalGameServicesProvider::InMemory();
    return s.provider;
}

bool Active() {
    PlatformState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.active;
}

// Wraps a completion so it runs on the main thread, and runs at most once.
GameServicesProvider::Done OnMainThread(std::function<void(bool)> done) {
    return [done = std::move(done), session = Session()](bool success) {
        if (!done) return;
        Completions().Enqueue([done, success, session] {
            if (session == Session()) done(success);
        });
    };
}

}  // namespace

void GameServices::InitializeInstance(const GameServicesClientConfiguration&) {
    CurrentProvider();
    PlatformState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.initialised = true;
}

void GameServices::Activate() {
    {
        PlatformState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.initialised) {
            Debug::Log("GameServices: activated before it was initialised; using the default configuration");
            s.initialised = true;
        }
        s.active = true;
    }
    if (Engine* engine = Engine::CurrentOrNull()) engine->GetSystem<GameServicesSystem>();
}

bool GameServices::IsActive() { return Active(); }

void GameServices::Authenticate(std::function<void(bool)> done) {
    if (!Active()) {
        OnMainThread(std::move(done))(false);
        return;
    }
    CurrentProvider()->Authenticate(OnMainThread(std::move(done)));
}

bool GameServices::IsAuthenticated() { return Active() && CurrentProvider()->IsAuthenticated(); }

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    if (!Active()) {
        OnMainThread(std::move(done))(false);
        return;
    }
    CurrentProvider()->ReportScore(score, leaderboardId, OnMainThread(std::move(done)));
}

void GameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !Active()) return;
    LeaderboardScreen& screen = engine->GetSystem<GameServicesSystem>().screen();
    const uint64_t opening = screen.Open(CurrentProvider()->LocalPlayerName());
    // The screen may be gone (its engine ended) by the time the scores arrive: look it up again then.
    CurrentProvider()->LoadScores(leaderboardId, LeaderboardScreen::kRows, [opening, session = Session()](LeaderboardPage page) {
        Completions().Enqueue([opening, session, page = std::move(page)]() mutable {
            Engine* e = Engine::CurrentOrNull();
            if (!e || session != Session()) return;
            if (auto* system = e->FindSystem<GameServicesSystem>()) system->screen().Fill(opening, std::move(page));
        });
    });
}

bool GameServices::leaderboardShowing() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return false;
    auto* system = engine->FindSystem<GameServicesSystem>();
    return system && system->screen().visible();
}

void GameServices::InstallProvider(std::shared_ptr<GameServicesProvider> provider) {
    std::shared_ptr<GameServicesProvider> old;
    {
        PlatformState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        old = std::move(s.provider);
        s.provider = std::move(provider);
        s.initialised = false;
        s.active = false;
        ++s.session;
    }
    // Completions of the old provider that have not run yet belong to a session that is over.
    old.reset();
    Completions().Clear();
}

std::shared_ptr<GameServicesProvider> GameServices::provider() { return CurrentProvider(); }

void GameServices::RunCompletions() { Completions().Drain(); }

GameServicesSystem::GameServicesSystem(Engine& engine) : screen_(std::make_unique<LeaderboardScreen>(engine)) {}
// The engine is ending: what it asked for is no longer anyone's business, and a later engine activates anew.
GameServicesSystem::~GameServicesSystem() { EndSession(); }

void GameServicesSystem::BeginFrame(Engine& engine) {
    GameServices::RunCompletions();
    screen_->Frame(engine);
}

}  // namespace af
