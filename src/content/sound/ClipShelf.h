#pragma once
// Clips made on the worker pool and kept for the whole launch, whose samples can all be let go at once:
// a game whose sound goes nowhere (no device, a headless run) would otherwise hold every effect and
// music loop as floats, megabytes that nothing reads.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/WorkerPool.h"

namespace af {

class ClipShelf {
public:
    // A clip with its final name at once; a pool task fills in its format and samples from `make`, and
    // its `pending` is ready afterwards. After DropSamples the task skips `make` altogether.
    ClipRef Submit(WorkerPool& pool, const char* name, std::function<ClipRef()> make);
    // From now on the shelf's clips hold no samples: those made lose theirs, those being made keep none.
    // For a sound backend that plays nothing for the rest of the run; there is no way back.
    void DropSamples();
    bool keepsSamples() const { return shared_->keep.load(); }

private:
    struct Shared {
        std::mutex mutex;  // a task storing its samples, or DropSamples clearing them
        std::atomic<bool> keep{true};
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::weak_ptr<AudioClip>> clips_;
};

}  // namespace af
