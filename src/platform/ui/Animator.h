#pragma once
// Named animation clips started by triggers ("FadeOut"). A clip animates its object's canvas group
// alpha, graphic alpha, scale or position over time with an easing, in scaled or unscaled time.
// Firing a trigger starts its clip from the beginning, replacing any clip that is playing; a hidden
// object's clip waits until it is shown again.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace af {

struct AnimationClip {
    std::string name;
    float duration = 0.5f;
    bool unscaledTime = false;
    bool smooth = true;  // ease in and out; false hands apply the plain fraction of the duration
    // Called when the clip starts (t = 0) and each frame after with t in 0..1 (eased if smooth).
    std::function<void(GameObject&, float t)> apply;
    std::function<void(GameObject&)> onEnd;

    // Alpha from `from` to `to`: the object's canvas group if it has one, else the colour alpha of
    // every graphic at and below it. The values are absolute, as a clip's keys are.
    static AnimationClip Fade(std::string name, float from, float to, float duration);
    static AnimationClip FadeOut(float duration = 0.5f);  // alpha 1 -> 0 (canvas group, else graphics)
    static AnimationClip FadeIn(float duration = 0.5f);
    static AnimationClip Pop(float duration = 0.3f);      // scale 0.6 -> 1.1 -> 1
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;

    void SetTrigger(const std::string& name);  // plays the clip of that name; unknown names are logged
    bool isPlaying() const { return current_ >= 0; }
    const std::string& currentClip() const;
    void Update() override;

private:
    void Apply(const AnimationClip& clip, float t);
    int current_ = -1;
    float elapsed_ = 0;
    std::set<std::string> reported_;
};

}  // namespace af
