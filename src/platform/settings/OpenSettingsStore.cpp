#include "platform/settings/OpenSettingsStore.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/settings/AccessProblem.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SettingsFileMoves.h"
#include "platform/settings/SettingsSalvage.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
// How long a start waits for another copy of the game that is repairing the file, or that has it
// open while this copy finds it unusable.
constexpr int kStartWaitMs = 5000;
constexpr int kRetryMs = 25;

void Tell(SettingsOpenResult& result, std::string message) {
    Debug::Log("Settings: " + message);
    result.messages.push_back(std::move(message));
}

std::string EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Relative XDG_DATA_HOME is invalid by the base directory rules and is ignored like an unset one.
std::string ChooseDirectory(const std::string& given) {
    if (!given.empty()) return given;
    fs::path xdg = EnvPath("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return (xdg / "astrofray").string();
    fs::path home = EnvPath("HOME");
    if (!home.empty()) return (home / ".local" / "share" / "astrofray").string();
    return "";
}

// Empty when the directory is there (now); otherwise why not.
std::string EnsureDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "it cannot be created: " + DescribeErrno(ec.value());
    if (!fs::is_directory(dir, ec)) return "it is not a directory";
    return "";
}

// One start of the store: opens the file, waits out another copy of the game where that is the
// cause, and repairs the file only while no other copy uses it.
class StoreStart {
public:
    StoreStart(SettingsOpenResult& result, fs::path dir)
        : result_(result), dir_(std::move(dir)), deadline_(Clock::now() + std::chrono::milliseconds(kStartWaitMs)) {}

    SettingsOpenResult Run() {
        std::string lockError;
        result_.lock = StoreLock::Open(result_.path + ".lock", lockError);
        for (;;) {
            if (HasLeftovers(result_.path) && !RepairAlone()) {
                if (TimeIsUp())
                    return InMemory("The settings file " + result_.path +
                                    " needs the repair of an interrupted move, and another running copy of the "
                                    "game is using it");
                continue;
            }
            if (result_.lock.usable() && !result_.lock.Share(kStartWaitMs))
                return InMemory("The settings file " + result_.path + " is being repaired by another copy of the game");
            SqliteOpenError error;
            if (auto store = SqliteSettingsStore::Open(result_.path, error)) return OnDisk(std::move(store));
            if (error.kind != SqliteOpenError::Kind::NotAStore) return Unusable(error);
            if (!result_.lock.usable())
                return InMemory("The settings file " + result_.path + " is not a valid settings store (" + error.reason +
                                "), and it is left as it is: without its lock file (" + lockError +
                                ") a running copy of the game using it could not be told");
            if (auto done = ReplaceIfAlone()) return std::move(*done);
            if (TimeIsUp())
                return InMemory("The settings file " + result_.path + " is not a valid settings store (" + error.reason +
                                "), but another running copy of the game is using it, so it is left as it is");
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    bool TimeIsUp() {
        if (Clock::now() >= deadline_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        return false;
    }

    // Leftovers of a crash are dealt with only by a copy that holds the lock alone.
    bool RepairAlone() {
        if (!result_.lock.usable()) return true;  // nothing to coordinate with: leave them
        result_.lock.Release();
        if (!result_.lock.TryExclusive()) return false;
        for (std::string& message : RepairLeftovers(result_.path)) Tell(result_, std::move(message));
        return true;
    }

    // With the lock alone: looks again (another copy may have repaired the file meanwhile) and
    // replaces the file only if it is still unusable. Nothing when another copy holds the lock.
    std::optional<SettingsOpenResult> ReplaceIfAlone() {
        result_.lock.Release();
        if (!result_.lock.TryExclusive()) return std::nullopt;
        SqliteOpenError error;
        auto store = SqliteSettingsStore::Open(result_.path, error);
        std::optional<SettingsOpenResult> done;
        if (store)
            done = OnDisk(std::move(store));
        else if (error.kind == SqliteOpenError::Kind::NotAStore)
            done = ReplaceDamaged(error);
        else
            done = Unusable(error);
        return done;
    }

    // The damaged file is kept for inspection (and for recovering by hand). Rows that keep the
    // table's rules are carried into the new store; otherwise play starts on defaults.
    SettingsOpenResult ReplaceDamaged(const SqliteOpenError& error) {
        const std::string aside = FreeAsideName(result_.path);
        const std::string replacement = ReplacementName(result_.path);
        SalvageResult salvage;
        if (error.salvageable) salvage = SalvageRows(result_.path, replacement);
        std::error_code ec;
        if (!salvage.built) fs::remove(replacement, ec);
        if (std::string problem = MoveAsideJournaled(result_.path, aside); !problem.empty())
            return InMemory("The settings file " + result_.path + " is not a valid settings store: " + error.reason +
                            "; and " + problem);
        const std::string dropped = std::to_string(salvage.dropped) + (salvage.dropped == 1 ? " damaged row was" : " damaged rows were");
        std::string kept = salvage.built ? " The " + std::to_string(salvage.kept) +
                                               " settings that were intact were kept in a new settings store (" +
                                               dropped + " left out)."
                                         : " A new settings store was started with default settings.";
        Tell(result_, "The settings file " + result_.path + " was not a valid settings store: " + error.reason +
                          ". It was moved to " + aside + "." + kept);
        SqliteOpenError reopen;
        std::unique_ptr<SqliteSettingsStore> store = SqliteSettingsStore::Open(result_.path, reopen);
        if (!store) return InMemory("Cannot create a new settings file " + result_.path + ": " + reopen.reason);
        return OnDisk(std::move(store));
    }

    // A file that is fine but cannot be used now is never touched: the reason names the real cause.
    SettingsOpenResult Unusable(const SqliteOpenError& error) {
        if (error.kind == SqliteOpenError::Kind::NewerVersion)
            return InMemory("The settings file " + result_.path + " is left untouched: " + error.reason);
        std::string reason = DescribeAccessProblem(dir_.string(), result_.path);
        if (reason.empty() && error.busy)
            reason = "it is locked by another program (another copy of the game?) for longer than " +
                     std::to_string(SqliteSettingsStore::kBusyTimeoutMs / 1000) + " s";
        if (reason.empty()) reason = error.reason;
        return InMemory("Cannot use the settings file " + result_.path + ": " + reason);
    }

    SettingsOpenResult InMemory(const std::string& message) {
        Tell(result_, message + ". Settings are kept in memory for this session and will be lost when the game closes.");
        result_.lock = StoreLock();
        result_.store = std::make_unique<MemorySettingsStore>();
        result_.persistent = false;
        return std::move(result_);
    }

    // Held shared from here on: the mark of a copy of the game using the file.
    SettingsOpenResult OnDisk(std::unique_ptr<SqliteSettingsStore> store) {
        if (result_.lock.usable()) result_.lock.Share(kStartWaitMs);
        result_.store = std::move(store);
        result_.persistent = true;
        return std::move(result_);
    }

    SettingsOpenResult& result_;
    fs::path dir_;
    Clock::time_point deadline_;
};

// The store on whichever file or memory the directory allows.
SettingsOpenResult OpenStoreIn(const std::string& saveDirOrEmpty) {
    SettingsOpenResult result;
    const std::string chosen = ChooseDirectory(saveDirOrEmpty);
    auto inMemory = [&result](const std::string& message) {
        Tell(result, message + ". Settings are kept in memory for this session and will be lost when the game closes.");
        result.store = std::make_unique<MemorySettingsStore>();
        return std::move(result);
    };
    if (chosen.empty()) return inMemory("No save directory: neither XDG_DATA_HOME nor HOME is set");
    std::error_code ec;
    fs::path dir = fs::absolute(chosen, ec);
    if (ec) dir = chosen;
    result.path = (dir / kFileName).string();
    if (std::string problem = EnsureDirectory(dir); !problem.empty())
        return inMemory("Cannot use the save directory " + dir.string() + ": " + problem);
    return StoreStart(result, dir).Run();
}

}  // namespace

SettingsOpenResult OpenSettingsStore(const std::string& saveDirOrEmpty, bool savesWrittenBack) {
    SettingsOpenResult result = OpenStoreIn(saveDirOrEmpty);
    // The saved progress is still the player's to see; only its write-back belongs to the other tab.
    // (A store already in memory has said so.)
    if (!savesWrittenBack && result.persistent)
        Tell(result,
             "The game is already open in another tab, which keeps the save. Progress made in this tab is kept in "
             "memory for this session and will be lost when the tab closes.");
    return result;
}

}  // namespace af
