#pragma once
// Clips made on the worker pool and kept for the whole launch, whose samples need not stay: a game whose
// sound goes nowhere (no device, a headless run) lets go of them all at once, and one with a device hands
// each clip to it, which keeps a copy of its own. Either way the floats of every effect and music loop,
// megabytes, are not held for the whole run.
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
    // From now on every clip of the shelf, made or still to be submitted, is given to `adopt` (on the
    // thread that calls this and Submit), which may take its samples: the shelf reads them no more.
    using Adopter = std::function<void(const std::shared_ptr<AudioClip>&)>;
    void HandOver(Adopter adopt);
    bool keepsSamples() const { return shared_->keep.load(); }

private:
    struct Shared {
        std::mutex mutex;  // a task storing its samples, or DropSamples clearing them
        std::atomic<bool> keep{true};
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::weak_ptr<AudioClip>> clips_;
    Adopter adopt_;
};

}  // namespace af
