/*
 * Shows the sprites, particles, post-processing and widgets of the platform together in one scene
 * for checking by eye. The scene builder creates the camera and a controller on it first, because
 * the widget and joystick builders store references to what they make in that controller. Each
 * frame the controller uses them to animate the fills, refresh the readouts and step through the
 * quality presets. A number key ends that stepping and fixes the preset by hand.
 */
#include "content/scenes/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/art/SpriteNames.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace af {
namespace {

using namespace ui;

// At the largest cell size, 1.75, the column centres run from -19.8 to 2.95, which leaves the
// right side of the view to the widget panel.
constexpr int kGridColumns = 14;
constexpr float kGridLeft = -19.8f, kGridTop = 9.4f;  // world units, centre of the first cell
constexpr float kGridHeight = 14.0f;                   // span of the cell centres, top to bottom

// The sign is always written, so a readout keeps its width when a value changes sign: 0.35 gives
// "+0.35" and -1 gives "-1.00".
std::string Fixed(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+.2f", double(v));
    return buf;
}

// Applies a preset as the game's camera does: low switches the volume off; medium keeps it with bloom
// and lens distortion off; high switches everything on.
void ApplyPreset(int level, PostProcessVolume* volume) {
    // The quality level is set even without a volume; only the switches on the volume are skipped
    // then.
    QualitySettings::SetQualityLevel(level);
    if (!volume) return;
    volume->enabled = level > 0;
    volume->bloom.enabled = volume->lensDistortion.enabled = level == 2;
}

// Holds checked references to the widgets, and tests each before use, so a widget that is missing
// or destroyed just stops being updated.
class GalleryController : public Component {
public:
    Ref<PostProcessVolume> volume;
    Ref<Text> qualityLabel, clicksLabel, scrollLabel, stickLabel;
    Ref<Image> horizontalFill, radialFill;
    Ref<Scrollbar> scrollbar;
    Ref<Joystick> left, right;
    int clicks = 0;

    void Start() override { Show(2); }

    void Update() override {
        // The position in this list is the quality level, so key 1 picks level 0 and key 3 picks
        // level 2.
        const KeyCode keys[3] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
        for (int i = 0; i < 3; ++i)
            if (Input::GetKeyDown(keys[i])) {
                // Set before Show, which reads it for the label. Nothing clears it again, so one
                // key press ends the cycling for as long as this controller lives.
                picked_ = true;
                Show(i);
            }
        const double t = engine().time.time;
        // Steps down from high to low and starts over. With t at 1.5 preset periods the whole part
        // is 1, which gives level 1; at 3 periods the remainder is 0 again and the level is back
        // at 2.
        if (!picked_) Show(2 - static_cast<int>(std::fmod(t / kGalleryPresetSeconds, 3.0)));
        // The sine is moved into the range 0 to 1, so the bar swings smoothly between empty and
        // full about every 4.8 s.
        if (Image* h = horizontalFill.get()) h->fillAmount = 0.5f + 0.5f * std::sin(float(t) * 1.3f);
        // Grows from 0.1 to 1 over three seconds and then jumps back: at t = 4 the remainder is a
        // third and the fill 0.4.
        if (Image* r = radialFill.get()) r->fillAmount = 0.1f + 0.9f * float(std::fmod(t / 3.0, 1.0));
        if (Text* s = scrollLabel.get(); s && scrollbar) s->text = "Scrollbar " + Fixed(scrollbar->value());
        if (Text* s = stickLabel.get(); s && left && right)
            s->text = "Joysticks  L " + Fixed(left->Horizontal()) + " " + Fixed(left->Vertical()) + "   R " +
                      Fixed(right->Horizontal()) + " " + Fixed(right->Vertical());
    }

    void Clicked() {
        ++clicks;
        if (Text* c = clicksLabel.get()) c->text = "Clicks: " + std::to_string(clicks);
    }

private:
    void Show(int level) {
        // Update asks for a level every frame while cycling; this check lets the preset and the
        // label be set only when the level changes.
        if (level == shown_) return;
        shown_ = level;
        ApplyPreset(level, volume.get());
        if (Text* q = qualityLabel.get())
            q->text = "Quality " + std::to_string(level) + ": " + QualitySettings::Preset(level).name +
                      (picked_ ? "" : "  (cycling)") + "   keys 1, 2, 3";
    }
    // Matches no level, so the first Show always applies its preset.
    int shown_ = -1;
    bool picked_ = false;
};

// ---------------------------------------------------------------- world

void BuildSpriteGrid(Engine& engine) {
    const auto names = sprites::AllNames();
    // Rounds up, so a last row that is only partly filled still counts: 15 names need 2 rows.
    const int rows = (static_cast<int>(names.size()) + kGridColumns - 1) / kGridColumns;
    // The cells shrink once the rows no longer fit the height. Eight rows would allow 2 units and
    // stay at 1.75; eleven rows get 14 / 10 = 1.4. The inner max avoids dividing by zero when
    // there is a single row.
    const float cell = std::min(1.75f, kGridHeight / float(std::max(rows - 1, 1)));
    for (size_t i = 0; i < names.size(); ++i) {
        GameObject* o = engine.CreateGameObject(std::string(names[i]));
        // Fills row by row: index 16 lands in column 2 of row 1.
        const int col = static_cast<int>(i) % kGridColumns, row = static_cast<int>(i) / kGridColumns;
        o->transform.localPosition = {kGridLeft + float(col) * cell, kGridTop - float(row) * cell, 0};
        SpriteRenderer* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Art(names[i]);
        // Every picture fits its cell, keeping its proportions.
        const Vector2 size = r->sprite->worldSize();
        // Scales by the longer side and leaves a tenth of the cell free. In a 1.75 cell a 3 by 1.5
        // picture gets 1.575 / 3 = 0.525; a small picture is never enlarged.
        const float fit = std::min(1.0f, cell * 0.9f / std::max(size.x, size.y));
        o->transform.localScale = {fit, fit, 1};
    }
}

void BuildBurst(Engine& engine) {
    GameObject* o = engine.CreateGameObject("Burst");
    o->transform.localPosition = {-6, -8.2f, 0};
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 1.5f;
    // The later burst starts at 0.2 s and its particles live at most 1.3 s, so the last of them
    // fade just as the 1.5 s loop begins again. A longer life or a shorter duration would make the
    // loops overlap.
    ps->bursts = {{0, 90}, {0.2f, 40}};
    ps->startColor = {1.0f, 0.55f, 0.15f, 1};
    ps->startSpeedMin = 1.5f;
    ps->startSpeedMax = 6;
    ps->startLifetimeMin = 0.6f;
    ps->startLifetimeMax = 1.3f;
    ps->startSizeMin = 0.25f;
    ps->startSizeMax = 0.6f;
    ps->drag = 1.2f;
    ps->shrink = true;
    // A spark child, played with its parent.
    GameObject* c = engine.CreateGameObject("Sparks", o);
    ParticleSystem* sparks = c->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = true;
    sparks->duration = 1.5f;
    sparks->sprite = Art(sprites::kSpark);
    sparks->bursts = {{0, 30}};
    sparks->startColor = {0.6f, 0.9f, 1, 1};
    sparks->startSpeedMin = 5;
    sparks->startSpeedMax = 10;
    sparks->startLifetimeMin = sparks->startLifetimeMax = 0.5f;
    // Comes after the child is built, because the sparks do not start by themselves and rely on
    // this call to reach them.
    ps->Play(true);
}

// ---------------------------------------------------------------- canvas

// The sampler shows each image type as asked for, and its pictures take presses as any widget's do.
Image* Picture(GameObject* parent, const char* name, std::string_view sprite, const Place& at,
               Image::Type type = Image::Type::Simple, Color tint = Color::white()) {
    Image* i = Panel(parent, name, at)->AddComponent<Image>();
    // An empty name skips the lookup and leaves the image without a sprite, showing only its tint.
    i->sprite = sprite.empty() ? nullptr : Art(sprite);
    i->type = type;
    i->color = tint;
    return i;
}

void BuildWidgetSampler(Engine& engine, GameObject* canvas, GalleryController& ctl) {
    // The contents are anchored to the panel's top middle, so their y offsets are negative and run
    // down from -55 for the heading to -610 for the scrollbar, inside a height of 700.
    const Vector2 top{0.5f, 1};
    GameObject* panel = Picture(canvas, "Panel", sprites::kPanel, {{1, 1}, {-30, -110}, {560, 700}},
                                Image::Type::Sliced)->gameObject;
    // With the pivot in its top right corner, the panel's offset is the gap between that corner
    // and the canvas corner: 30 units from the right and 110 from the top, whatever the panel's
    // size.
    panel->GetComponent<RectTransform>()->pivot = {1, 1};
    Label(panel, "Label", "Widgets", 44, {0.5f, 0.95f, 1, 1}, {top, {0, -55}, {500, 60}});

    Label(panel, "Label", "Image: horizontal fill", 26, Color::white(), {top, {0, -120}, {480, 40}}, TextAlign::Left);
    // Has the same place and size as the fill, so the part not yet filled shows as a dark track.
    Picture(panel, "Track", "", {top, {0, -165}, {480, 34}}, Image::Type::Simple, {0.1f, 0.12f, 0.2f, 1});
    Image* fill = Picture(panel, "Fill", sprites::kBarFill, {top, {0, -165}, {480, 34}}, Image::Type::Filled,
                          {0.3f, 0.9f, 1, 1});
    fill->fillMethod = Image::FillMethod::Horizontal;
    ctl.horizontalFill = fill;

    Label(panel, "Label", "Image: radial fill", 26, Color::white(), {top, {-90, -225}, {300, 40}}, TextAlign::Left);
    Image* radial = Picture(panel, "Radial", sprites::kIconSuperPower, {top, {170, -250}, {120, 120}},
                            Image::Type::Filled);
    radial->fillMethod = Image::FillMethod::Radial360;
    ctl.radialFill = radial;

    Image* buttonImage = Picture(panel, "Button", sprites::kButtonCyan, {top, {-100, -360}, {260, 90}},
                                 Image::Type::Sliced);
    Button* button = buttonImage->gameObject->AddComponent<Button>();
    Label(buttonImage->gameObject, "Label", "Press me", 32, Color::white(), Centred({0, 0}, {240, 80}));
    ctl.clicksLabel = Label(panel, "Label", "Clicks: 0", 30, Color::white(), {top, {140, -360}, {200, 60}});
    // The controller sits on the camera, not on the canvas, so the button checks that it still
    // exists before each call.
    Ref<GalleryController> controller(&ctl);
    button->AddListener([controller] {
        if (GalleryController* c = controller.get()) c->Clicked();
    });

    // A half-transparent group that takes no presses: its button shows the disabled look.
    GameObject* group = Panel(panel, "Group", {top, {0, -470}, {480, 90}});
    CanvasGroup* cg = group->AddComponent<CanvasGroup>();
    cg->alpha = 0.45f;
    cg->interactable = false;
    Image* groupButton = Picture(group, "Off", sprites::kButtonMagenta, Centred({0, 0}, {480, 90}),
                                 Image::Type::Sliced);
    groupButton->gameObject->AddComponent<Button>();
    Label(groupButton->gameObject, "Label", "CanvasGroup alpha 0.45", 28, Color::white(),
          Centred({0, 0}, {460, 80}));

    ctl.scrollLabel = Label(panel, "Label", "Scrollbar", 26, Color::white(), {top, {0, -560}, {480, 40}},
                            TextAlign::Left);
    Image* track = Picture(panel, "Scrollbar", "", {top, {0, -610}, {480, 30}}, Image::Type::Simple,
                           {0.1f, 0.12f, 0.2f, 1});
    Scrollbar* bar = track->gameObject->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::LeftToRight;
    bar->size = 0.25f;
    // Created without a size of its own; the bar receives its rectangle as the handle just below,
    // before the value is set.
    Image* handle = Picture(track->gameObject, "Handle", sprites::kBarFill, {{0, 0}, {0, 0}, {0, 0}},
                            Image::Type::Simple, {1, 0.4f, 0.9f, 1});
    bar->handleRect = handle->gameObject->GetComponent<RectTransform>();
    bar->SetValue(0.35f);
    ctl.scrollbar = bar;
}

void BuildJoysticks(Engine& engine, GameObject* canvas, GalleryController& ctl) {
    struct Side {
        const char* name;
        Vector2 anchor, position;
        Joystick::GamepadStick stick;
    } sides[] = {{"Left stick", {0, 0}, {190, 190}, Joystick::GamepadStick::Left},
                 {"Right stick", {1, 0}, {-190, 190}, Joystick::GamepadStick::Right}};
    // One entry sets both the screen corner and the gamepad stick, and the stick also decides
    // which controller reference is filled. The readout needs both references, so it stays at its
    // first text if one is missing.
    for (const Side& s : sides) {
        GameObject* group = Panel(canvas, s.name, {s.anchor, s.position, {280, 280}});
        group->AddComponent<CanvasGroup>()->alpha = 0.85f;
        GameObject* o = Panel(group, "Joystick", Centred({0, 0}, {280, 280}));
        Joystick* j = o->AddComponent<Joystick>();
        j->baseSprite = Art(sprites::kJoystickBase);
        j->knobSprite = Art(sprites::kJoystickKnob);
        j->gamepadStick = s.stick;
        (s.stick == Joystick::GamepadStick::Left ? ctl.left : ctl.right) = j;
    }
    ctl.stickLabel = Label(canvas, "Label", "Joysticks", 30, Color::white(), {{0.5f, 0}, {0, 40}, {1000, 50}});
}

}  // namespace

void BuildGalleryScene(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -100};
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 12;
    PostProcessVolume* volume = cam->AddComponent<PostProcessVolume>();
    // Must exist before the canvas is filled, since the builders below write into it.
    GalleryController* ctl = cam->AddComponent<GalleryController>();
    ctl->volume = volume;

    BuildSpriteGrid(engine);
    BuildBurst(engine);

    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    ctl->qualityLabel = Label(canvas, "Label", "Quality", 40, {1, 0.9f, 0.35f, 1}, {{0.5f, 1}, {0, -40}, {1400, 60}});
    BuildWidgetSampler(engine, canvas, *ctl);
    BuildJoysticks(engine, canvas, *ctl);
}

}  // namespace af
