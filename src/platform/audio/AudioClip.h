#pragma once
// A sound held in memory as float samples, ready for the audio backend to upload.
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace af {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    bool loopable = false;       // the last sample flows into the first with no seam
    // Valid while the clip is still being made on another thread: its name is final, but the format
    // fields and the samples may be read only once it is ready.
    std::shared_future<void> pending;

    bool Ready() const { return !pending.valid() || pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    void WaitReady() const {
        if (pending.valid()) pending.wait();
    }

    // Duration in seconds; 0 for a clip whose format fields make no sense.
    float length() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0f;
        return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
               static_cast<float>(sampleRate);
    }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace af
