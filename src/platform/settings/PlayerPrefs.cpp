#include "platform/settings/PlayerPrefs.h"

#include <atomic>

#include "platform/settings/MemorySettingsStore.h"

namespace af {
namespace {

SettingsStore& FallbackStore() {
    static MemorySettingsStore store;
    return store;
}

// Atomic because SDK callbacks may read progress off the main thread.
std::atomic<SettingsStore*>& InstalledBackend() {
    static std::atomic<SettingsStore*> backend{nullptr};
    return backend;
}

}  // namespace

void PlayerPrefs::SetBackend(SettingsStore* backend) { InstalledBackend().store(backend); }

SettingsStore& PlayerPrefs::Backend() {
    SettingsStore* backend = InstalledBackend().load();
    return backend ? *backend : FallbackStore();
}

}  // namespace af
