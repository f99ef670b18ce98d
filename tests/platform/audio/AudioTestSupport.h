#pragma once
// Shared by the sound tests: clips made on the spot and a capture of the debug log.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"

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

// Collects debug log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        Debug::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Debug::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

}  // namespace af::audiotest
