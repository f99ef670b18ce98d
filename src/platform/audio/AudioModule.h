#pragma once
// The sound part of the frame: at the end of each frame the backend reclaims finished one-shots. An
// AudioSource adds it to its engine on creation, so a scene with sound never forgets it.
#include "platform/core/Engine.h"

namespace af {

class AudioModule : public EngineSystem {
public:
    explicit AudioModule(Engine&) {}
    static AudioModule& Of(Engine& engine) { return engine.GetSystem<AudioModule>(); }

    void EndFrame(Engine&) override;
};

}  // namespace af
