#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace af {
namespace {
struct BackendSlot {
    std::unique_ptr<AudioBackend> backend;
    int generation = 0;
    float music = 1, effects = 1;
};

float Level(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    BackendSlot& slot = Slot();
    // Sound requested before the app chose a backend is silent, not a crash.
    if (!slot.backend) slot.backend = std::make_unique<SilentAudioBackend>();
    return *slot.backend;
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    BackendSlot& slot = Slot();
    // The old backend goes first, so a device backend releases its device before a new one opens.
    slot.backend.reset();
    slot.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++slot.generation;
}

int AudioBackend::generation() { return Slot().generation; }

void AudioBackend::SetChannelVolumes(float music, float effects) {
    BackendSlot& slot = Slot();
    slot.music = Level(music);
    slot.effects = Level(effects);
    Current().ChannelVolumesChanged();
}

bool OneShotFolding::StartedThisFrame(int voice, const AudioClip* clip) const {
    for (const Start& s : started_)
        if (s.voice == voice && s.clip == clip) return true;
    return false;
}

float AudioBackend::musicChannelVolume() { return Slot().music; }
float AudioBackend::effectsChannelVolume() { return Slot().effects; }

}  // namespace af
