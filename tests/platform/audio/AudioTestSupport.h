#pragma once
// Shared by the sound tests: clips made on the spot and a capture of the debug log.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "support/LogCapture.h"

namespace af::audiotest {

// A sine tone of the given length; silence when amplitude is 0.
inline ClipRef Tone(const std::string& name, float seconds, float hz = 441.0f, float amplitude = 0.5f,
                    int channels = 1, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    const size_t frames = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    clip->samples.resize(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        const float s = amplitude * std::sin(6.2831853f * hz * static_cast<float>(f) / static_cast<float>(sampleRate));
        for (int c = 0; c < channels; ++c) clip->samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
    }
    return clip;
}

using test::LogCapture;

}  // namespace af::audiotest
