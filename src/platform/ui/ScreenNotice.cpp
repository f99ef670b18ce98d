/*
 * Queues texts under a mutex and shows them in a panel built from game objects. Post only adds to
 * the shared queue; BeginFrame empties it and is where objects are created or destroyed. New texts
 * rebuild the whole panel through Show and restart its timer, while a frame without any only
 * checks whether the time is up.
 */
#include "platform/ui/ScreenNotice.h"

#include <mutex>
#include <sstream>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace af {
namespace {

constexpr int kSortingOrder = 30000;  // above every canvas of the game
constexpr float kFontSize = 26;
constexpr float kLineHeight = 34;
constexpr float kWidth = 1760;

struct Posted {
    std::mutex mutex;
    std::vector<std::string> texts;
};

Posted& PostedTexts() {
    // A local static is built on first use, with thread-safe initialisation, so Post works even
    // while other globals are still being constructed.
    static Posted posted;
    return posted;
}

std::vector<std::string> TakePosted() {
    Posted& posted = PostedTexts();
    std::lock_guard<std::mutex> lock(posted.mutex);
    // Swapping in an empty list under the lock hands each text out once, and the lock is gone
    // before the panel is built.
    return std::exchange(posted.texts, {});
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Extraction skips all whitespace, so line breaks and runs of spaces in the text collapse, and
    // blank text yields no lines.
    while (words >> word) {
        // The 1 is the joining space: at width 10, "hello" and "world" need 11 and are split. The
        // empty check stops an overlong word from pushing a blank line first.
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, ""));
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

ScreenNotice::ScreenNotice(Engine& engine) : engine_(engine) {}

ScreenNotice::~ScreenNotice() = default;

void ScreenNotice::Post(const std::string& text) {
    Posted& posted = PostedTexts();
    std::lock_guard<std::mutex> lock(posted.mutex);
    posted.texts.push_back(text);
}

void ScreenNotice::BeginFrame(Engine&) {
    std::vector<std::string> fresh = TakePosted();
    if (!fresh.empty()) {
        shown_.insert(shown_.end(), fresh.begin(), fresh.end());
        // A notice still up keeps its texts and takes the new ones below them.
        if (panel_) onPanel_.insert(onPanel_.end(), fresh.begin(), fresh.end());
        else onPanel_ = fresh;
        Show(onPanel_);
        return;
    }
    if (panel_ && engine_.time.realtimeSinceStartup >= hideAt_) {
        engine_.Destroy(panel_.get());
        // Dropping the reference and the texts together makes the next post start a panel with
        // only its own texts.
        panel_.Reset();
        onPanel_.clear();
    }
}

void ScreenNotice::Show(const std::vector<std::string>& texts) {
    // Height and rows depend on the line count, so the old panel is replaced rather than extended.
    if (panel_) engine_.Destroy(panel_.get());
    std::vector<std::string> lines;
    for (const std::string& text : texts)
        for (std::string& line : WrapText(text, kLineLength)) lines.push_back(std::move(line));

    GameObject* root = engine_.CreateGameObject("ScreenNotice");
    engine_.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    // The 28 is 14 units of padding above and below the rows; three lines give 34 * 3 + 28 = 130.
    const float height = kLineHeight * static_cast<float>(lines.size()) + 28;
    GameObject* back = engine_.CreateGameObject("Panel", root);
    // Anchor and pivot both sit at the top centre, so the panel hangs 24 units below the canvas
    // edge and grows downward.
    back->AddComponent<RectTransform>()->SetAnchored({0.5f, 1}, {0, -24}, {kWidth + 40, height}, {0.5f, 1});
    Image* shade = back->AddComponent<Image>();
    shade->color = {0.05f, 0.02f, 0.08f, 0.88f};
    shade->raycastTarget = false;  // play goes on under it
    for (std::size_t i = 0; i < lines.size(); ++i) {
        GameObject* row = engine_.CreateGameObject("Line", back);
        row->AddComponent<RectTransform>()->SetAnchored({0.5f, 1}, {0, -14 - kLineHeight * float(i)},
                                                         {kWidth, kLineHeight}, {0.5f, 1});
        Text* label = row->AddComponent<Text>();
        label->text = lines[i];
        label->fontSize = kFontSize;
        label->color = {1, 0.85f, 0.45f, 1};
        label->alignment = TextAlign::Left;
    }
    panel_ = root;
    // Older texts still on the panel get the full time again as well.
    hideAt_ = engine_.time.realtimeSinceStartup + kShownSeconds;
}

}  // namespace af
