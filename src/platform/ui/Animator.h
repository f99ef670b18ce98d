#pragma once
// Named animation clips started by triggers ("FadeOut"). A clip animates its object's canvas group
// alpha, graphic alpha, scale or position over time with an easing, in scaled or unscaled time.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace af {

struct AnimationClip {
    std::string name;
    float duration = 0.5f;
    bool unscaledTime = false;
    // Called each frame with t in 0..1 (eased); builders below make the usual ones.
    std::function<void(GameObject&, float t)> apply;
    std::function<void(GameObject&)> onEnd;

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
    int current_ = -1;
    float elapsed_ = 0;
};

}  // namespace af
