#include "content/sound/ClipShelf.h"

#include <utility>

namespace af {

ClipRef ClipShelf::Submit(WorkerPool& pool, const char* name, std::function<ClipRef()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clips_.push_back(clip);
    // The task holds the clip weakly: the clip holds the task's future, and a strong hold both ways
    // would keep both alive for good. It holds the shelf's state strongly, so a shelf gone first is safe.
    std::weak_ptr<AudioClip> weak = clip;
    clip->pending = pool.Submit([weak, shared = shared_, make = std::move(make)] {
        if (!shared->keep.load()) return;
        const std::shared_ptr<AudioClip> clip = weak.lock();
        if (!clip) return;  // nobody wants it any more
        // Made just now and held by nobody else, so its samples can move rather than be copied.
        auto made = std::const_pointer_cast<AudioClip>(make());
        if (!made) return;
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->keep.load()) return;
        clip->sampleRate = made->sampleRate;
        clip->channels = made->channels;
        clip->samples = std::move(made->samples);
        clip->loopable = made->loopable;
    }).share();
    if (adopt_) adopt_(clip);
    return clip;
}

void ClipShelf::HandOver(Adopter adopt) {
    adopt_ = std::move(adopt);
    if (!adopt_) return;
    for (const std::weak_ptr<AudioClip>& weak : clips_)
        if (std::shared_ptr<AudioClip> clip = weak.lock()) adopt_(clip);
}

void ClipShelf::DropSamples() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->keep.store(false);
    for (const std::weak_ptr<AudioClip>& weak : clips_)
        if (std::shared_ptr<AudioClip> clip = weak.lock()) std::vector<float>().swap(clip->samples);
}

}  // namespace af
