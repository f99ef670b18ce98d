#pragma once
// A scripted advertising network for tests: it keeps every advertisement loaded and shown, can answer
// loads by itself (fill or fail at once), and fires any notification for any advertisement from the
// test's thread or from a thread of its own, the way a real SDK may. Install it with Install(); the
// destructor puts the offline network back.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Advertisement.h"

namespace af::test {

class ScriptedAdNetwork : public AdNetwork {
public:
    enum class Answer { None, Fill, Fail };
    // How loads of each kind are answered as they are made (None: the test fires by hand).
    Answer interstitialLoads = Answer::None;
    Answer rewardedLoads = Answer::None;
    std::string failReason = "No fill.";

    static std::shared_ptr<ScriptedAdNetwork> Install() {
        auto network = std::make_shared<ScriptedAdNetwork>();
        AdNetwork::Install(network);
        return network;
    }

    void Load(const std::shared_ptr<Advertisement>& ad, const AdRequest&) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            loads_.push_back(ad);
        }
        const Answer a = ad->format() == AdFormat::Interstitial ? interstitialLoads : rewardedLoads;
        if (a == Answer::Fill) ad->NotifyLoaded();
        if (a == Answer::Fail) ad->NotifyFailedToLoad(failReason);
    }
    void Show(const std::shared_ptr<Advertisement>& ad) override {
        std::lock_guard<std::mutex> lock(mutex_);
        shows_.push_back(ad);
        ad->BeginShowing();
    }

    // Every advertisement loaded so far of one kind, oldest first.
    std::vector<std::shared_ptr<Advertisement>> Loaded(AdFormat format) const { return Of(loads_, format); }
    std::vector<std::shared_ptr<Advertisement>> Shown(AdFormat format) const { return Of(shows_, format); }
    std::shared_ptr<Advertisement> LastLoaded(AdFormat format) const {
        auto all = Loaded(format);
        return all.empty() ? nullptr : all.back();
    }

    // Lets go of every advertisement it keeps: each holds the network, so the lists would keep both alive.
    void Forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        loads_.clear();
        shows_.clear();
    }

    // Runs a notification on a thread of its own and waits for it, so it really arrives off the test's thread.
    static void FromOtherThread(const std::function<void()>& fire) {
        std::thread t(fire);
        t.join();
    }

private:
    std::vector<std::shared_ptr<Advertisement>> Of(const std::vector<std::shared_ptr<Advertisement>>& list,
                                                   AdFormat format) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<Advertisement>> out;
        for (const auto& ad : list)
            if (ad->format() == format) out.push_back(ad);
        return out;
    }
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Advertisement>> loads_, shows_;
};

// Installs a scripted network for a test's life.
struct ScriptedAdNetworkScope {
    std::shared_ptr<ScriptedAdNetwork> network = ScriptedAdNetwork::Install();
    ~ScriptedAdNetworkScope() {
        AdNetwork::Install(nullptr);
        network->Forget();
    }
    ScriptedAdNetwork* operator->() const { return network.get(); }
};

}  // namespace af::test
