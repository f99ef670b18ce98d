#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace af {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float SmoothStep(float t) { return t * t * (3 - 2 * t); }
// Frame times summed in floats fall a hair short of the duration; that last hair is the end.
constexpr float kEndTolerance = 1e-4f;
}  // namespace

AnimationClip AnimationClip::Fade(std::string name, float from, float to, float duration) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.duration = duration;
    clip.apply = [from, to](GameObject& o, float t) {
        const float a = Lerp(from, to, t);
        if (CanvasGroup* group = o.GetComponent<CanvasGroup>()) {
            group->alpha = a;
            return;
        }
        for (Graphic* g : o.GetComponentsInChildren<Graphic>(true)) g->color.a = a;
    };
    return clip;
}

AnimationClip AnimationClip::FadeOut(float duration) { return Fade("FadeOut", 1, 0, duration); }
AnimationClip AnimationClip::FadeIn(float duration) { return Fade("FadeIn", 0, 1, duration); }

AnimationClip AnimationClip::Pop(float duration) {
    AnimationClip clip;
    clip.name = "Pop";
    clip.duration = duration;
    clip.smooth = false;
    clip.apply = [](GameObject& o, float t) {
        // Grows past its size for the first 60%, then settles back.
        constexpr float kPeak = 0.6f;
        const float s = t < kPeak ? Lerp(0.6f, 1.1f, SmoothStep(t / kPeak))
                                  : Lerp(1.1f, 1.f, SmoothStep((t - kPeak) / (1 - kPeak)));
        o.transform.localScale.x = s;
        o.transform.localScale.y = s;
    };
    return clip;
}

const std::string& Animator::currentClip() const {
    static const std::string none;
    return current_ >= 0 && current_ < int(clips.size()) ? clips[size_t(current_)].name : none;
}

void Animator::Apply(const AnimationClip& clip, float t) {
    if (clip.apply) clip.apply(*gameObject, clip.smooth ? SmoothStep(t) : t);
}

void Animator::SetTrigger(const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) {
            current_ = int(i);
            elapsed_ = 0;
            // The first frame already shows the start, so a fade in never flashes the end state.
            const AnimationClip clip = clips[i];
            Apply(clip, 0);
            return;
        }
    if (reported_.insert(name).second)
        Debug::Log("Animator on \"" + gameObject->name + "\": no clip for the trigger \"" + name + "\"");
}

void Animator::Update() {
    if (current_ < 0) return;
    if (current_ >= int(clips.size())) {
        current_ = -1;
        return;
    }
    // A copy: the clip's own functions may fire another trigger or edit the list.
    const int playing = current_;
    const AnimationClip clip = clips[size_t(playing)];
    const TimeState& time = engine().time;
    elapsed_ += clip.unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    float t = clip.duration > 0 ? elapsed_ / clip.duration : 1.f;
    if (t >= 1 - kEndTolerance) t = 1;
    Apply(clip, t);
    if (t < 1 || current_ != playing) return;
    current_ = -1;
    if (clip.onEnd) clip.onEnd(*gameObject);
}

}  // namespace af
