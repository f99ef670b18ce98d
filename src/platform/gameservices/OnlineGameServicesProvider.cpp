/*
 * Exchanges JSON with the leaderboard server and turns each reply into a bool or a page for the
 * caller's completion. Authenticate fills playerId_ and token_, either from the sign-in kept in
 * PlayerPrefs or by registering, and score reports then send that token. Reading a board works
 * without signing in, but only a signed-in player gets their own rank as well. The id and token
 * are used by worker jobs alone and have no lock, unlike the name, which other threads may read.
 */
#include "platform/gameservices/OnlineGameServicesProvider.h"

#include <nlohmann/json.hpp>

#include <random>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/settings/PlayerPrefs.h"

namespace af {
namespace {

using nlohmann::json;
using Keys = OnlineGameServicesKeys;

// Paths are appended with their own leading slash. SignIn also compares the result with the kept
// server, so the same address with and without a final slash counts as one server.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

json ParseObject(const std::string& body) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object.
    // Callers then get null, from which the field readers below return their defaults.
    json j = json::parse(body, nullptr, false);
    return j.is_object() ? j : json();
}

std::string StringField(const json& j, const char* key) {
    // The contains check must come first: indexing a const json object with a missing key is
    // undefined.
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

int64_t IntField(const json& j, const char* key) {
    // A number written with a fraction, such as 12.0, is not an integer here and reads as 0.
    return j.is_object() && j.contains(key) && j[key].is_number_integer() ? j[key].get<int64_t>() : 0;
}

LeaderboardEntry EntryOf(const json& j, const std::string& localId) {
    LeaderboardEntry e;
    e.rank = int(IntField(j, "rank"));
    e.playerId = StringField(j, "playerId");
    e.playerName = StringField(j, "name");
    e.score = IntField(j, "score");
    e.reportedAt = IntField(j, "reportedAt");
    // Without the empty check, an entry lacking a player id would match a reader who has not
    // signed in, as both ids are "".
    e.localPlayer = !localId.empty() && e.playerId == localId;
    return e;
}

// Four random hex digits, as in "Pilot 0a3f". They are drawn here because the name is sent in the
// registration request, before the server has given out an id.
std::string DefaultName() {
    std::random_device device;
    static const char* kHex = "0123456789abcdef";
    std::string name = "Pilot ";
    for (int i = 0; i < 4; ++i) name += kHex[device() % 16];
    return name;
}

}  // namespace

// The base address is built from settings_, not from the parameter, which has been moved from by
// then. This relies on settings_ being declared before base_.
OnlineGameServicesProvider::OnlineGameServicesProvider(OnlineGameServicesSettings settings)
    : settings_(std::move(settings)),
      base_(WithoutTrailingSlash(settings_.serverUrl)),
      http_(settings_.timeouts),
      worker_(std::make_unique<WorkerThread>()) {}

OnlineGameServicesProvider::~OnlineGameServicesProvider() {
    // A request still waiting on a slow server gives up now instead of holding the program's exit.
    http_.Cancel();
    worker_.reset();
}

std::string OnlineGameServicesProvider::LocalPlayerName() const {
    std::lock_guard<std::mutex> lock(nameMutex_);
    return playerName_;
}

void OnlineGameServicesProvider::SetPlayerName(const std::string& name) {
    std::lock_guard<std::mutex> lock(nameMutex_);
    playerName_ = name;
}

std::string OnlineGameServicesProvider::BoardUrl(const std::string& leaderboardId) const {
    return base_ + "/v1/leaderboards/" + HttpClient::EscapeSegment(leaderboardId);
}

// The reason, never the request's headers: they carry the token.
void OnlineGameServicesProvider::Fail(const std::string& what, const HttpResponse& r) const {
    // A 400 reply with the body {"error":"bad name"} is logged as "the server answered 400 (bad
    // name)". Without an answer, the client's own error text is used.
    std::string why = r.answered() ? "the server answered " + std::to_string(r.status) : r.error;
    const std::string serverSays = StringField(ParseObject(r.body), "error");
    if (!serverSays.empty()) why += " (" + serverSays + ")";
    Debug::Log("Online leaderboard: " + what + " at " + base_ + " failed: " + why);
}

// Has three outcomes: 200 accepts the kept player, 401 replaces it with a new one, and anything
// else fails without changing it.
bool OnlineGameServicesProvider::CheckKeptSignIn() {
    const HttpResponse r = http_.Get(base_ + "/v1/players/me", {Authorization()});
    if (r.status == 200) {
        const std::string name = StringField(ParseObject(r.body), "name");
        // A reply without a name keeps the one loaded from the store.
        if (!name.empty()) SetPlayerName(name);
        return true;
    }
    if (r.status == 401) {
        // This server does not know the kept player (its data was wiped, or it is another server).
        Debug::Log("Online leaderboard: " + base_ + " no longer knows this player; registering again");
        // Register sets these only on success, so if it fails the rejected pair is not left in
        // memory. The stored copy stays until a registration succeeds.
        playerId_.clear();
        token_.clear();
        return Register();
    }
    // A timeout or server error says nothing about the player, so the id and token are kept and a
    // later Authenticate tries them again instead of registering a second player.
    Fail("sign-in", r);
    return false;
}

bool OnlineGameServicesProvider::Register() {
    const std::string name = settings_.playerName.empty() ? DefaultName() : settings_.playerName;
    const HttpResponse r = http_.PostJson(base_ + "/v1/players", json{{"name", name}}.dump());
    const json body = ParseObject(r.body);
    const std::string id = StringField(body, "playerId"), token = StringField(body, "token");
    // Both values are required: a 201 reply without a token is a failure, and nothing from it is
    // kept.
    if (r.status != 201 || id.empty() || token.empty()) {
        Fail("registration", r);
        return false;
    }
    playerId_ = id;
    token_ = token;
    // The server may settle on a different name from the one sent; its choice is shown and stored.
    const std::string registered = StringField(body, "name").empty() ? name : StringField(body, "name");
    SetPlayerName(registered);
    // One transaction: a sign-in is kept whole or not at all. (The name lock is never held with the
    // store's: the store may be locked by another thread that asks for the name.)
    const bool kept = PlayerPrefs::Transaction([&] {
        // Stored beside the id and token so that SignIn can tell which server issued them.
        PlayerPrefs::SetString(Keys::server, base_);
        PlayerPrefs::SetString(Keys::playerId, playerId_);
        PlayerPrefs::SetString(Keys::token, token_);
        PlayerPrefs::SetString(Keys::playerName, registered);
    });
    // A failed save does not fail the sign-in, since the id and token in memory still serve this
    // session.
    if (!kept) Debug::Log("Online leaderboard: the sign-in could not be saved; the next start registers again");
    return true;
}

bool OnlineGameServicesProvider::SignIn() {
    // A kept sign-in belongs to the server it was made with.
    if (PlayerPrefs::GetString(Keys::server) == base_) {
        playerId_ = PlayerPrefs::GetString(Keys::playerId);
        token_ = PlayerPrefs::GetString(Keys::token);
        // Set before the server is asked, so the player's name is available even when it cannot be
        // reached.
        SetPlayerName(PlayerPrefs::GetString(Keys::playerName));
    }
    // Half a pair is useless, so a missing id or token leads to a new registration.
    if (!playerId_.empty() && !token_.empty()) return CheckKeptSignIn();
    return Register();
}

void OnlineGameServicesProvider::Authenticate(Done done) {
    worker_->Post([this, done = std::move(done)] {
        // Once signed in, further calls succeed without another request.
        const bool ok = authenticated_ || SignIn();
        authenticated_ = ok;
        if (done) done(ok);
    });
}

void OnlineGameServicesProvider::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    worker_->Post([this, score, leaderboardId, done = std::move(done)] {
        bool ok = false;
        if (!authenticated_) {
            // The score is not held back for later; the completion gets false and the report is
            // dropped.
            Debug::Log("Online leaderboard: a score report needs a signed-in player");
        } else {
            // The body holds only the score, as in {"score":1200}; the token in the header says
            // whose it is.
            const HttpResponse r = http_.PostJson(BoardUrl(leaderboardId) + "/scores", json{{"score", score}}.dump(),
                                                  {Authorization()});
            ok = r.status == 200;
            if (!ok) Fail("score report", r);
        }
        if (done) done(ok);
    });
}

void OnlineGameServicesProvider::LoadScores(const std::string& leaderboardId, int maxCount,
                                            std::function<void(LeaderboardPage)> done) {
    worker_->Post([this, leaderboardId, maxCount, done = std::move(done)] {
        LeaderboardPage page;
        page.title = "Online high scores";
        const HttpResponse top = http_.Get(BoardUrl(leaderboardId) + "/top?count=" + std::to_string(maxCount));
        const json body = ParseObject(top.body);
        // An unreadable body is null here, for which contains is false. An empty array is still a
        // good page, just without entries.
        if (top.status == 200 && body.contains("entries") && body["entries"].is_array()) {
            page.ok = true;
            for (const json& e : body["entries"]) page.entries.push_back(EntryOf(e, playerId_));
        } else {
            Fail("reading the leaderboard", top);
        }
        // The player's own best and rank, for when it is not among the best shown.
        if (page.ok && authenticated_) {
            // Asked for even if the player is already among the top entries.
            const HttpResponse mine = http_.Get(BoardUrl(leaderboardId) + "/players/" + HttpClient::EscapeSegment(playerId_));
            // A 404 is taken as the player having no entry on this board, so it is not logged.
            // Other failures are, but the page stays ok because the top list was read.
            if (mine.status == 200) page.localEntry = EntryOf(ParseObject(mine.body), playerId_);
            else if (mine.status != 404) Fail("reading the player's rank", mine);
        }
        if (done) done(std::move(page));
    });
}

}  // namespace af
