#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioBackend.h"

namespace af {

void AudioModule::EndFrame(Engine&) { AudioBackend::Current().Update(); }

}  // namespace af
