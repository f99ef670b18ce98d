// Every label of every scene fits the room it is given: a caption measured in the game's own font is no
// wider than its label's rectangle (which is what keeps it inside its button or panel), and a wrapped
// text is no taller. Measured at the 1920x1080 reference size, one canvas unit a pixel, as it is drawn.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/PersistentObjects.h"
#include "menu/MainCanvasScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/TextCache.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "progress/SceneNumbers.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

// The bundled font at each size asked for, opened once.
class Font {
public:
    Font() : path_(TextCache::FindFontPath()) { ready_ = !path_.empty() && (TTF_WasInit() || TTF_Init() == 0); }
    ~Font() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    }
    bool ready() const { return ready_; }

    // The drawn size of the text, as the renderer makes it: wrapped to `wrapWidth` when above 0 or when
    // the text holds line breaks, on one line otherwise.
    bool Measure(const Text& label, int pixelSize, int wrapWidth, int& w, int& h) {
        TTF_Font* font = At(pixelSize);
        if (!font) return false;
        SDL_Surface* surface =
            wrapWidth > 0 || label.text.find('\n') != std::string::npos
                ? TTF_RenderUTF8_Blended_Wrapped(font, label.text.c_str(), {255, 255, 255, 255}, Uint32(wrapWidth))
                : TTF_RenderUTF8_Blended(font, label.text.c_str(), {255, 255, 255, 255});
        if (!surface) return false;
        w = surface->w;
        h = surface->h;
        SDL_FreeSurface(surface);
        return true;
    }

private:
    TTF_Font* At(int size) {
        auto it = fonts_.find(size);
        if (it != fonts_.end()) return it->second;
        return fonts_[size] = TTF_OpenFont(path_.c_str(), size);
    }
    std::string path_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

// The labels under every canvas of the open scene and the kept objects, shown or not.
std::vector<Text*> Labels(const Engine& engine) {
    std::vector<Text*> labels;
    engine.ForEachActiveObject([&](GameObject& o) {
        if (!o.GetComponent<Canvas>()) return;
        for (Text* t : o.GetComponentsInChildren<Text>(true))
            if (!t->text.empty()) labels.push_back(t);
    });
    return labels;
}

// How far a caption keeps from each side edge of the framed button it lies on.
constexpr float kButtonRim = 20;

// The button the label is the caption of, if it lies directly on one.
const RectTransform* ButtonAround(const Text& label) {
    const Transform* parent = label.gameObject->transform.parent();
    if (!parent || !parent->gameObject->GetComponent<Button>()) return nullptr;
    return parent->gameObject->GetComponent<RectTransform>();
}

std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const Transform* p = o->transform.parent(); p; p = p->parent()) path = p->gameObject->name + "/" + path;
    return path;
}

// A scene, opened over a new player's store or a veteran's.
class LabelFitTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    LabelFitTest() {
        Screen::SetSize(1920, 1080);
        PlayerPrefs::SetBackend(&store);
        engine.GetSystem<UISystem>();
        RegisterScenes(engine);
        EnsurePersistentObjects(engine);
    }
    ~LabelFitTest() override { PlayerPrefs::SetBackend(nullptr); }
    void ExpectLabelsFit(int scene);

    test::LogCapture log;
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    Engine engine;
    Font font;
};

TEST_P(LabelFitTest, EveryLabelFitsItsRoom) {
    ASSERT_TRUE(font.ready()) << "the game's font was not found";
    // A veteran's store: the longest numbers the menus and the shop show.
    if (std::get<1>(GetParam())) {
        store.SetInt("coins", 99999999);
        store.SetString("highScore", "99999999999");
        store.SetInt("enemyKill", 9999999);
        store.SetInt("bossKill", 99999);
        store.SetInt("highestLevelPlayed", 9999);
        store.SetInt("highestLevelPlayable", 9996);
        store.SetInt("gamePlay", 99999);
    }
    // The loading screen shows the next of its tips at each visit: every one of them must fit.
    const int scene = std::get<0>(GetParam());
    const size_t visits = scene == scenes::kLoading ? LoadingTips().size() : 1;
    for (size_t visit = 0; visit < visits; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        ExpectLabelsFit(scene);
    }
}

void LabelFitTest::ExpectLabelsFit(int scene) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    // Past the first frames, where the screens fill their labels from the store; the shop builds its
    // panels when it first opens.
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
    if (MainCanvasScript* menu = MainCanvasScript::instance.get()) {
        menu->OpenShopMenu();
        for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);
    }
    std::vector<Text*> labels = Labels(engine);
    ASSERT_FALSE(labels.empty());
    std::ostringstream overflowing;
    for (Text* label : labels) {
        const Rect r = label->rectTransform()->scaledRect();
        const float scale = std::abs(label->rectTransform()->lossyScale().y);
        const int pixels = static_cast<int>(std::lround(label->fontSize * scale));
        const float roomH = r.size().y;
        float roomW = r.size().x;
        // A caption spread over its whole button stops at the frame's glowing rim.
        if (const RectTransform* button = ButtonAround(*label); button && button->scaledRect().size().x <= roomW + 1)
            roomW -= 2 * kButtonRim;
        int w = 0, h = 0;
        ASSERT_TRUE(font.Measure(*label, pixels, label->wrap ? std::max(1, int(roomW)) : 0, w, h)) << label->text;
        const bool tooWide = float(w) > roomW, tooTall = label->wrap && float(h) > roomH;
        if (tooWide || tooTall)
            overflowing << "\n  " << PathOf(label->gameObject) << " \"" << label->text << "\": " << w << "x" << h
                        << " in " << roomW << "x" << roomH;
    }
    EXPECT_TRUE(overflowing.str().empty()) << "labels wider or taller than their room:" << overflowing.str();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    static const char* const names[] = {"MainMenu", "Loading", "Gameplay", "CoinRush"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "Veteran" : "Newcomer");
}

INSTANTIATE_TEST_SUITE_P(Scenes, LabelFitTest,
                         ::testing::Combine(::testing::Values(scenes::kMainMenu, scenes::kLoading, scenes::kGameplay,
                                                              scenes::kCoinRush),
                                            ::testing::Bool()),
                         CaseName);

}  // namespace
}  // namespace af
