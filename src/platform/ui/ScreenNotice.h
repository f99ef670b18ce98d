#pragma once
// A message for the player over whatever scene is open, for things that went wrong without
// stopping play (a save that cannot be used, say). Texts may be posted from any thread and before
// the engine exists; the engine's notice shows them from its next frame, a panel along the top of
// the screen, for kShownSeconds of real time (a pause does not hold it), then removes it.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"

namespace af {

class GameObject;

class ScreenNotice : public EngineSystem {
public:
    static constexpr double kShownSeconds = 12;
    // Longer lines are broken at spaces so the panel stays on the screen.
    static constexpr std::size_t kLineLength = 96;

    explicit ScreenNotice(Engine& engine);
    ~ScreenNotice() override;

    static void Post(const std::string& text);

    void BeginFrame(Engine&) override;
    // Every text shown so far, in order.
    const std::vector<std::string>& shownTexts() const { return shown_; }
    bool visible() const { return static_cast<bool>(panel_); }

private:
    void Show(const std::vector<std::string>& texts);
    Engine& engine_;
    Ref<GameObject> panel_;
    std::vector<std::string> onPanel_;
    double hideAt_ = 0;
    std::vector<std::string> shown_;
};

// `text` broken at spaces into lines of at most `width` characters (a longer word keeps its line).
std::vector<std::string> WrapText(const std::string& text, std::size_t width);

}  // namespace af
