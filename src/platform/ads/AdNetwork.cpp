#include "platform/ads/AdNetwork.h"

#include <mutex>

#include "platform/ads/Advertisement.h"
#include "platform/input/InputModule.h"

namespace af {
namespace {

// Accepts every request and fills none: what runs before the program installs a network.
class OfflineAdNetwork : public AdNetwork {
public:
    void Load(const std::shared_ptr<Advertisement>&, const AdRequest&) override {}
    void Show(const std::shared_ptr<Advertisement>& ad) override { ad->NotifyFailedToShow("No ad network"); }
};

// Never destroyed: a network's thread may still be finishing a notification while the program exits.
std::mutex& NetworkMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::shared_ptr<AdNetwork>& Installed() {
    static auto* network = new std::shared_ptr<AdNetwork>;
    return *network;
}

}  // namespace

std::shared_ptr<AdNetwork> AdNetwork::Current() {
    std::lock_guard<std::mutex> lock(NetworkMutex());
    if (!Installed()) Installed() = std::make_shared<OfflineAdNetwork>();
    return Installed();
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) {
    std::shared_ptr<AdNetwork> old;
    {
        std::lock_guard<std::mutex> lock(NetworkMutex());
        old = std::move(Installed());
        Installed() = std::move(network);
    }
    // Outside the lock: its worker may be finishing a notification that asks for Current.
    if (old) old->Shutdown();
}

AdsSystem::AdsSystem(Engine& engine) { engine.GetSystem<InputModule>(); }

void AdsSystem::BeginFrame(Engine& engine) { AdNetwork::Current()->Frame(engine); }

}  // namespace af
