#pragma once
// The program's outside services: the local advertising network (fill as configured or as --ads says)
// and the game-services provider: the local one keeping its tables in the settings file, or the online
// leaderboard server that services.json or --leaderboard names. Installed for the life
// of one program run; the guard takes them down again (joining their threads) when it goes.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Options.h"

namespace af {

struct LocalAdNetworkSettings;
struct ServiceSettings;
class GameServicesProvider;

// The local network's settings: the configured ones, with the fill rate the --ads option asks for.
LocalAdNetworkSettings AdNetworkSettingsFor(const Options& options, const LocalAdNetworkSettings& configured,
                                            uint64_t seed);

// The provider this run uses: online when a server url is set (the option wins over the file).
std::shared_ptr<GameServicesProvider> GameServicesProviderFor(const Options& options, const ServiceSettings& settings,
                                                              const std::string& settingsPath);

class ServicesSetup {
public:
    // `settingsPath` is the settings file, or empty when settings live in memory this session.
    // Raises DataAssetError for a bad services file.
    ServicesSetup(const Options& options, const std::string& settingsPath, uint64_t seed);
    ~ServicesSetup();
    ServicesSetup(const ServicesSetup&) = delete;
    ServicesSetup& operator=(const ServicesSetup&) = delete;
};

}  // namespace af
