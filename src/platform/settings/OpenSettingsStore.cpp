#include "platform/settings/OpenSettingsStore.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
// SQLite's companions of a WAL database; they belong to the file they sit next to.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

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
    if (ec) return "it cannot be created: " + ec.message();
    if (!fs::is_directory(dir, ec)) return "it is not a directory";
    return "";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Two failures within one second must not overwrite the first file moved aside.
std::string FreeAsideName(const std::string& file) {
    const std::string base = file + ".corrupt-" + Timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and its companions; empty on success, else why not. A companion left behind
// would be replayed into the fresh store, so one that cannot be moved is removed.
std::string MoveAside(const std::string& file, const std::string& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return "it cannot be moved to " + aside + ": " + ec.message();
    for (const char* suffix : kCompanions) {
        const std::string companion = file + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);
        if (ec) return "its file " + companion + " cannot be moved or removed: " + ec.message();
    }
    return "";
}

// These take the result by reference and move it out only once the message is built from it.
SettingsOpenResult InMemory(SettingsOpenResult& result, const std::string& message) {
    Tell(result, message + ". Settings are kept in memory for this session and will be lost when the game closes.");
    result.store = std::make_unique<MemorySettingsStore>();
    result.persistent = false;
    return std::move(result);
}

SettingsOpenResult OnDisk(SettingsOpenResult& result, std::unique_ptr<SqliteSettingsStore> store) {
    result.store = std::move(store);
    result.persistent = true;
    return std::move(result);
}

// The damaged file is kept for inspection (and for recovering by hand); play starts on defaults.
SettingsOpenResult ReplaceDamaged(SettingsOpenResult& result, const std::string& reason) {
    const std::string aside = FreeAsideName(result.path);
    if (std::string problem = MoveAside(result.path, aside); !problem.empty())
        return InMemory(result, "The settings file " + result.path + " is not a valid settings store: " +
                                               reason + "; and " + problem);
    Tell(result, "The settings file " + result.path + " was not a valid settings store: " + reason +
                     ". It was moved to " + aside + " and a new settings store was started with default settings.");
    SqliteOpenError error;
    std::unique_ptr<SqliteSettingsStore> store = SqliteSettingsStore::Open(result.path, error);
    if (!store)
        return InMemory(result, "Cannot create a new settings file " + result.path + ": " + error.reason);
    return OnDisk(result, std::move(store));
}

}  // namespace

SettingsOpenResult OpenSettingsStore(const std::string& saveDirOrEmpty) {
    SettingsOpenResult result;
    const std::string chosen = ChooseDirectory(saveDirOrEmpty);
    if (chosen.empty()) return InMemory(result, "No save directory: neither XDG_DATA_HOME nor HOME is set");
    std::error_code ec;
    fs::path dir = fs::absolute(chosen, ec);
    if (ec) dir = chosen;
    result.path = (dir / kFileName).string();
    if (std::string problem = EnsureDirectory(dir); !problem.empty())
        return InMemory(result, "Cannot use the save directory " + dir.string() + ": " + problem);

    SqliteOpenError error;
    std::unique_ptr<SqliteSettingsStore> store = SqliteSettingsStore::Open(result.path, error);
    if (store) return OnDisk(result, std::move(store));
    switch (error.kind) {
        case SqliteOpenError::Kind::NotAStore:
            return ReplaceDamaged(result, error.reason);
        case SqliteOpenError::Kind::NewerVersion:
            return InMemory(result, "The settings file " + result.path + " is left untouched: " +
                                                   error.reason);
        default:
            return InMemory(result, "Cannot use the settings file " + result.path + ": " + error.reason);
    }
}

}  // namespace af
