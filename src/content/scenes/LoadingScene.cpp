#include "content/scenes/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/art/SpriteNames.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "progress/LoadingSceneScript.h"

namespace af {
namespace {

using namespace ui;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0.45f, 1, 1, 1};
constexpr Color kMagenta{1, 0.45f, 0.9f, 1};
constexpr Color kSoft{0.8f, 0.85f, 1, 0.9f};
constexpr Color kBackdropTint = Color::FromRGBA8(62, 62, 70);
constexpr float kBarWidth = 1000;
constexpr float kShipLift = 70;  // the ship rides just above the bar's leading edge

// Moves the screen along with the wait: the bar fills over the loading pause, the ship rides its
// leading edge and the title breathes, all in game time so the screen and the wait agree.
class LoadingScreenMotion : public Component {
public:
    Ref<Image> bar;
    Ref<RectTransform> ship;
    Ref<Text> title;
    double duration = LoadingSceneScript::kDuration;

    void Start() override { startedAt_ = engine().time.time; }
    void Update() override {
        const double elapsed = engine().time.time - startedAt_;
        const float done = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
        if (Image* b = bar.get()) b->fillAmount = done;
        if (RectTransform* s = ship.get()) {
            s->anchoredPosition.x = -kBarWidth / 2 + done * kBarWidth;
            s->anchoredPosition.y = kShipLift + 6 * std::sin(float(elapsed) * 9);
        }
        if (Text* t = title.get()) {
            const float pulse = 1 + 0.03f * std::sin(float(elapsed) * 4);
            t->gameObject->transform.localScale = {pulse, pulse, 1};
        }
    }

private:
    double startedAt_ = 0;
};

}  // namespace

const std::vector<std::string>& LoadingTips() {
    static const std::vector<std::string> tips = {
        "Every stage ending in 5 or 0 brings a boss. Beat it and a restart begins there.",
        "A run pays 3% of its score, one coin per kill and every coin you picked up.",
        "Power-ups give an extra gun stage or a short boost of speed, damage, fire rate or score.",
        "The super power charges with every kill and clears the space around your ship.",
        "Every hundred stages a new galaxy map opens on the level map.",
        "Contact costs gun stages before it costs lives: keep moving.",
        "Homing missiles from the shop find targets your guns cannot reach.",
    };
    return tips;
}

void BuildLoadingScene(Engine& engine) {
    EnsurePersistentObjects(engine);
    GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->transform.localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->orthographicSize = 12;
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(camera);
    backdrop->tileSize = 12;
    backdrop->BuildGrid(Art(sprites::kBackdrop), 3, 2, kBackdropTint, -100);
    backdrop->BuildNebula(Art(sprites::kNebula), -99);

    GameObject* canvas = engine.CreateGameObject("LoadingCanvas");
    canvas->AddComponent<Canvas>();
    auto* motion = canvas->AddComponent<LoadingScreenMotion>();
    motion->title = Label(canvas, "Title", "ASTROFRAY", 150, kCyan, Centred({0, 260}, {1400, 190}));
    Label(canvas, "Caption", "LOADING", 48, kWhite, Centred({0, 110}, {600, 64}));

    GameObject* frame = Panel(canvas, "Bar", Centred({0, -60}, {kBarWidth + 24, 52}));
    AddPicture(frame, sprites::kSkillBarFrame);
    Image* fill = AddPicture(Panel(frame, "Fill", Centred({0, 0}, {kBarWidth, 34})), sprites::kBarFill, kMagenta);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    motion->bar = fill;
    Image* ship = Picture(frame, "Ship", sprites::kShipBody[0], Centred({-kBarWidth / 2, kShipLift}, {96, 96}));
    motion->ship = ship->GetComponent<RectTransform>();

    // One tip per visit, in turn, so the screen teaches something new each time without a random draw
    // that would shift the run that follows.
    static size_t visits = 0;
    const auto& tips = LoadingTips();
    // A tip too long for one line takes two: on one it would run to the screen's edges.
    Text* tip = Label(canvas, "Tip", tips[visits++ % tips.size()], 38, kSoft, Centred({0, -330}, {1700, 110}));
    tip->wrap = true;

    engine.CreateGameObject("LoadingSceneScript")->AddComponent<LoadingSceneScript>();
}

}  // namespace af
