/*
 * Advances the current sound backend by unscaled frame time, then lets it update.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioBackend.h"

namespace af {

void AudioModule::EndFrame(Engine& engine) {
    AudioBackend& backend = AudioBackend::Current();
    backend.Advance(engine.time.unscaledDeltaTime);
    backend.Update();
}

}  // namespace af
