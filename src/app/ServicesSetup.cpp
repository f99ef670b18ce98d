#include "app/ServicesSetup.h"

#include <sys/stat.h>

#include <memory>

#include "content/data/ServiceSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/gameservices/GameServices.h"
#include "platform/core/Debug.h"
#include "platform/gameservices/LocalGameServicesProvider.h"
#include "platform/gameservices/OnlineGameServicesProvider.h"

namespace af {

LocalAdNetworkSettings AdNetworkSettingsFor(const Options& options, const LocalAdNetworkSettings& configured,
                                            uint64_t seed) {
    LocalAdNetworkSettings s = configured;
    if (options.ads == "fill") s.fillRate = 1;
    else if (options.ads == "fail") s.fillRate = 0;
    else if (options.ads == "flaky") s.fillRate = 0.5;
    s.seed = seed;
    return s;
}

namespace {

#if !defined(__EMSCRIPTEN__)
// The online sign-in keeps a secret token in the settings file: only its owner may read the file (and
// SQLite gives its journal files the same mode when it makes them).
void KeepPrivate(const std::string& settingsPath) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string path = settingsPath + suffix;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) continue;
        if ((st.st_mode & 077) != 0 && chmod(path.c_str(), st.st_mode & 0700) != 0)
            Debug::Log("Online leaderboard: cannot make " + path + " private to its owner");
    }
}
#endif

}  // namespace

std::shared_ptr<GameServicesProvider> GameServicesProviderFor(const Options& options, const ServiceSettings& settings,
                                                              const std::string& settingsPath) {
    const std::string url = options.leaderboard.empty() ? settings.leaderboardServerUrl : options.leaderboard;
#if defined(__EMSCRIPTEN__)
    // The browser build has no HTTP client: its scores stay on the device.
    if (!url.empty()) Debug::Log("Online leaderboard: not available in the browser; the local leaderboard is used");
#else
    if (!url.empty()) {
        if (!settingsPath.empty()) KeepPrivate(settingsPath);
        return std::make_shared<OnlineGameServicesProvider>(OnlineGameServicesSettings{url, settings.leaderboardTimeouts, ""});
    }
#endif
    return settingsPath.empty() ? std::shared_ptr<GameServicesProvider>(LocalGameServicesProvider::InMemory())
                                : std::make_shared<LocalGameServicesProvider>(settingsPath);
}

ServicesSetup::ServicesSetup(const Options& options, const std::string& settingsPath, uint64_t seed) {
    const ServiceSettings settings = LoadServiceSettings();
    AdNetwork::Install(std::make_shared<LocalAdNetwork>(AdNetworkSettingsFor(options, settings.localAdNetwork, seed)));
    GameServices::InstallProvider(GameServicesProviderFor(options, settings, settingsPath));
}

ServicesSetup::~ServicesSetup() {
    // The provider finishes the work already asked for (a score at the last game over) before it goes;
    // an online one waits at most its timeouts.
    GameServices::provider()->Flush();
    GameServices::InstallProvider(nullptr);
    AdNetwork::Install(nullptr);
}

}  // namespace af
