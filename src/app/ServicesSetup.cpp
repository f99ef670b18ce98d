#include "app/ServicesSetup.h"

#include <memory>

#include "content/data/ServiceSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/LocalGameServicesProvider.h"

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

ServicesSetup::ServicesSetup(const Options& options, const std::string& settingsPath, uint64_t seed) {
    const ServiceSettings settings = LoadServiceSettings();
    AdNetwork::Install(std::make_shared<LocalAdNetwork>(AdNetworkSettingsFor(options, settings.localAdNetwork, seed)));
    GameServices::InstallProvider(settingsPath.empty() ? LocalGameServicesProvider::InMemory()
                                                       : std::make_shared<LocalGameServicesProvider>(settingsPath));
}

ServicesSetup::~ServicesSetup() {
    // The provider finishes the writes already posted (a score at the last game over) before it goes.
    if (auto local = std::dynamic_pointer_cast<LocalGameServicesProvider>(GameServices::provider())) local->Flush();
    GameServices::InstallProvider(nullptr);
    AdNetwork::Install(nullptr);
}

}  // namespace af
