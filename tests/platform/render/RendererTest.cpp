// The renderer drawing into the software renderer's off-screen surface (the headless path), read back
// pixel by pixel. The screen is 320x180 and the camera shows 18 units top to bottom: 10 pixels a unit,
// world (0, 0) at pixel (160, 90).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawListPainter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace af::test {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Alpha is left out of the comparison. The tolerance allows for rounding in blending and
// filtering; the channels are subtracted as int, so a negative difference does not wrap.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
// From 0 for black to 765 for white, whatever the hue.
int Brightness(Rgba8 c) { return c.r + c.g + c.b; }

// Draws whatever the test asks into the screen layer while it lives.
class TestLayer : public ScreenLayerSource {
public:
    // Registers itself with ScreenLayers, so the next engine step already asks it for its quads. A
    // callback that captures by reference needs its variables to outlive this object.
    explicit TestLayer(std::function<void(DrawList&)> build) : build_(std::move(build)) { ScreenLayers::Add(this); }
    // Taken off the list before the object dies, so a later frame does not call a destroyed
    // source.
    ~TestLayer() override { ScreenLayers::Remove(this); }
    void BuildScreenLayer(DrawList& out) override { build_(out); }

private:
    std::function<void(DrawList&)> build_;
};

// A test places sprites, a volume or a TestLayer, then calls Frame to draw one picture and probes
// its pixels. The scene starts as an empty black view at the high preset.
class HeadlessRenderer : public ::testing::Test {
protected:
    HeadlessRenderer() {
        RendererOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 180;
        std::string error;
        renderer = Renderer::Create(engine, options, error);
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_NE(renderer, nullptr) << error;
        GameObject* cam = engine.CreateGameObject("Camera");
        cam->transform.localPosition = {0, 0, -100};
        camera = cam->AddComponent<Camera>();
        // Half the visible height: 9 units above and 9 below the centre make 18 over 180 pixels.
        camera->orthographicSize = 9;
        camera->backgroundColor = {0, 0, 0, 1};
    }

    // The name serves for the object and for the library lookup. The test sprites are one unit
    // across, so an unscaled one covers 10 pixels each way, centred on the given point.
    SpriteRenderer* Place(const char* sprite, Vector2 at, Color tint = Color::white(), int order = 0) {
        GameObject* o = engine.CreateGameObject(sprite);
        o->transform.localPosition = {at.x, at.y, 0};
        SpriteRenderer* r = o->AddComponent<SpriteRenderer>();
        r->sprite = SpriteLibrary::Get()[sprite];
        r->color = tint;
        r->sortingOrder = order;
        return r;
    }
    // The volume sits on the camera's object. Its switches only ask for an effect; the quality
    // preset must allow it as well, so tests vary the two separately.
    PostProcessVolume* Volume(bool vignette, bool bloom, bool lens) {
        PostProcessVolume* v = camera->gameObject->AddComponent<PostProcessVolume>();
        v->vignette.enabled = vignette;
        v->bloom.enabled = bloom;
        v->lensDistortion.enabled = lens;
        return v;
    }
    // The step both updates the game and draws, since the renderer was created on this engine; the
    // capture then reads back what that step drew. Game time moves on by a sixtieth of a second
    // per call.
    Bitmap Frame() {
        engine.Step(1.0 / 60);
        return renderer->CaptureFrame();
    }

    // Members are destroyed in reverse order: the renderer goes before the engine it draws, and
    // both go before the page empties the sprite library.
    QualityReset quality;
    TestPage page;
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(HeadlessRenderer, ScreenLayerQuadsLandOnTheirPixelsWithTheirColours) {
    // Screen layer coordinates are output pixels with y growing downward, so the red half of
    // redOverBlue is expected at the smaller y.
    TestLayer layer([&](DrawList& out) {
        // With no sprite the rectangle is filled with the plain colour.
        out.AddRect(nullptr, {10, 10}, {50, 40}, {1, 0, 0, 1});
        out.AddRect(page["white"], {60, 10}, {100, 40}, {0, 1, 0, 1});   // tint on a white picture
        out.AddRect(page["redOverBlue"], {110, 10}, {150, 50}, Color::white());
        out.AddRect(page["redBesideGreen"], {160, 10}, {200, 50}, Color::white());
    });
    Bitmap f = Frame();
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 180);
    // Two probes lie just outside the first rectangle, which ends at x 50 and y 40: (52, 25) and
    // (30, 42) must stay black, so a quad drawn a few pixels too large is caught.
    struct Probe {
        int x, y;
        Rgba8 expected;
    } probes[] = {
        {11, 11, kRed},   {48, 38, kRed},    {52, 25, kBlack}, {30, 42, kBlack}, {80, 25, kGreen},
        {130, 14, kRed},  {130, 46, kBlue},  {164, 30, kRed},  {196, 30, kGreen},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(f.Get(p.x, p.y), p.expected)) << p.x << "," << p.y << " is " << Show(f.Get(p.x, p.y));
    // One SDL geometry call takes a single texture, so the plain rectangle and the textured ones
    // need at least two.
    EXPECT_GE(renderer->lastFrame().geometryCalls, 2);
}

TEST(SoftwareRenderer, APartOfAWidePageBlownUpShowsThatPart) {
    // The real atlas is 4096 pixels wide. A small piece of a sprite near its right end stretched more
    // than eightfold (the middle of a nine-slice panel on a big screen) must still show that piece;
    // SDL's own software path for such a rectangle shows another part of the page.
    QualityReset quality;
    SpriteLibrary& lib = SpriteLibrary::Get();
    lib.Clear();
    // All red but for the sprite's own 256x256 square, which is green, so reading from elsewhere
    // on the page shows as a wrong colour.
    Bitmap wide(4096, 2048, PackRGBA(255, 0, 0, 255));
    for (int y = 626; y < 882; ++y)
        for (int x = 3634; x < 3890; ++x) wide.Set(x, y, {0, 255, 0, 255});
    lib.AddPage(wide);
    Sprite far;
    far.name = "far";
    far.page = 0;
    far.x = 3634;
    far.y = 626;
    far.w = far.h = 256;
    lib.Add(far);
    Engine engine;
    RendererOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 480;
    std::string error;
    auto renderer = Renderer::Create(engine, options, error);
    ASSERT_NE(renderer, nullptr) << error;
    TestLayer layer([&](DrawList& out) {
        // The middle fifth of the sprite is 0.2 * 256 = 51.2 texels, stretched over 420 pixels:
        // about 8.2 times.
        out.AddRect(lib.Find("far"), {50, 50}, {470, 470}, Color::white(), BlendMode::Alpha, {0.4f, 0.4f}, {0.6f, 0.6f});
    });
    engine.Step(1.0 / 60);
    Bitmap f = renderer->CaptureFrame();
    // Probes run from 55 to 455 both ways, 41 by 41, starting five pixels inside the rectangle.
    // Each match adds one, so the two counts agree only if every probe is green.
    int green = 0, probes = 0;
    for (int y = 55; y < 465; y += 10)
        for (int x = 55; x < 465; x += 10, ++probes) green += Near(f.Get(x, y), kGreen);
    EXPECT_EQ(green, probes);
    // Dropped by hand so that it goes before the library is cleared; left to the end of the scope
    // it would go after.
    renderer.reset();
    lib.Clear();
}

TEST_F(HeadlessRenderer, WorldSpritesFollowTheirTransformAndFlips) {
    // A 2x2-unit sprite at the origin covers pixels 150..169 both ways; probe the middle of each quarter.
    struct Case {
        const char* sprite;
        bool flipX, flipY;
        float rotation;
        // The expected colours by quarter as seen on the screen, after flip and rotation, not as
        // stored in the picture.
        Rgba8 topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"redOverBlue", false, false, 0, kRed, kRed, kBlue, kBlue},
        {"redOverBlue", false, true, 0, kBlue, kBlue, kRed, kRed},
        {"redOverBlue", false, false, 90, kRed, kBlue, kRed, kBlue},  // counter-clockwise: the top goes left
        {"redOverBlue", false, false, 180, kBlue, kBlue, kRed, kRed},
        {"redOverBlue", false, false, -90, kBlue, kRed, kBlue, kRed},
        {"redOverBlue", false, false, 30, kRed, kRed, kBlue, kBlue},
        {"redBesideGreen", false, false, 0, kRed, kGreen, kRed, kGreen},
        {"redBesideGreen", true, false, 0, kGreen, kRed, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SpriteRenderer* s = Place(c.sprite, {0, 0});
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        s->transform().localScale = {2, 2, 1};
        // Why 30 degrees still shows red at the top right: that probe is half a unit right of and
        // above the centre, and turned back into the sprite it lies 0.5 * cos 30 - 0.5 * sin 30 =
        // 0.18 units above the line between the colours.
        s->transform().localEulerAngles.z = c.rotation;
        Bitmap f = Frame();
        const std::string what = std::string(c.sprite) + " flip " + std::to_string(c.flipX) +
                                 std::to_string(c.flipY) + " turned " + std::to_string(int(c.rotation));
        EXPECT_TRUE(Near(f.Get(155, 85), c.topLeft)) << what << " top left " << Show(f.Get(155, 85));
        EXPECT_TRUE(Near(f.Get(165, 85), c.topRight)) << what << " top right " << Show(f.Get(165, 85));
        EXPECT_TRUE(Near(f.Get(155, 95), c.bottomLeft)) << what << " bottom left " << Show(f.Get(155, 95));
        EXPECT_TRUE(Near(f.Get(165, 95), c.bottomRight)) << what << " bottom right " << Show(f.Get(165, 95));
        // Fifteen pixels left of the centre is outside at any angle: the half side is 10 pixels,
        // so a corner reaches at most 14.1.
        EXPECT_TRUE(Near(f.Get(145, 90), kBlack)) << what;
        // Removed so that the next case is not drawn over, or mixed with, this one.
        engine.Destroy(s->gameObject);
    }
}

TEST_F(HeadlessRenderer, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterSprite) {
    // Both sprites cover the same pixels, so the colour at the centre tells which was drawn last.
    SpriteRenderer* first = Place("white", {0, 0}, {1, 0, 0, 1});
    SpriteRenderer* second = Place("white", {0, 0}, {0, 0, 1, 1});
    struct Case {
        int firstOrder, secondOrder;
        Rgba8 onTop;
    } cases[] = {{0, 0, kBlue}, {1, 0, kRed}, {-5, 3, kBlue}, {7, 7, kBlue}, {2, -2, kRed}};
    for (const Case& c : cases) {
        // The orders change on living sprites between frames, so sorting done once when a sprite
        // is added would fail here. In the ties the second sprite, added later, must win.
        first->sortingOrder = c.firstOrder;
        second->sortingOrder = c.secondOrder;
        const Rgba8 seen = Frame().Get(160, 90);
        EXPECT_TRUE(Near(seen, c.onTop)) << c.firstOrder << " vs " << c.secondOrder << ": " << Show(seen);
    }
}

TEST_F(HeadlessRenderer, HiddenDisabledAndRemovedSpritesAreNotDrawn) {
    SpriteRenderer* s = Place("white", {0, 0});
    // A fatal check: if the sprite were not drawn to begin with, the black pixels expected below
    // would prove nothing.
    ASSERT_TRUE(Near(Frame().Get(160, 90), {255, 255, 255, 255}));
    s->gameObject->SetActive(false);
    EXPECT_TRUE(Near(Frame().Get(160, 90), kBlack));
    // Each way of hiding is undone before the next is tried, so that each is tested by itself.
    s->gameObject->SetActive(true);
    s->enabled = false;
    EXPECT_TRUE(Near(Frame().Get(160, 90), kBlack));
    s->enabled = true;
    engine.Destroy(s->gameObject);
    EXPECT_TRUE(Near(Frame().Get(160, 90), kBlack));
    // A black pixel could also come from a sprite drawn invisibly; the count shows that nothing
    // was submitted.
    EXPECT_EQ(renderer->lastFrame().sprites, 0);
}

TEST_F(HeadlessRenderer, AMissingSpriteShowsTheMagentaStandIn) {
    LogCapture log;
    SpriteRenderer* s = Place("no/such/sprite", {0, 0});
    s->transform().localScale = {2, 2, 1};
    Bitmap f = Frame();
    int magenta = 0, black = 0;
    // Samples 18 by 18 = 324 pixels, one pixel inside the 20-pixel sprite. Both colours must
    // appear in quantity, which a plain magenta fill or an empty frame would not give.
    for (int y = 81; y < 99; ++y)
        for (int x = 151; x < 169; ++x) {
            magenta += Near(f.Get(x, y), {255, 0, 255, 255});
            black += Near(f.Get(x, y), kBlack);
        }
    EXPECT_GT(magenta, 100);
    EXPECT_GT(black, 50);
    EXPECT_EQ(log.Count("no/such/sprite"), 1);
}

TEST_F(HeadlessRenderer, NewAtlasPagesAreUploadedWhenTheLibraryChanges) {
    Place("white", {0, 0});
    ASSERT_TRUE(Near(Frame().Get(160, 90), {255, 255, 255, 255}));
    SpriteLibrary& lib = SpriteLibrary::Get();
    // A copy, not the pointer from Find, because the library is emptied before the sprite is added
    // back.
    Sprite white = *lib.Find("white");
    lib.Clear();
    // The new page takes number 0 again, the number the old texture was made for. Green on the
    // screen means the renderer noticed the change of contents rather than trusting the number.
    lib.AddPage(Bitmap(16, 16, PackRGBA(0, 255, 0, 255)));
    lib.Add(white);
    EXPECT_TRUE(Near(Frame().Get(160, 90), kGreen));
}

TEST_F(HeadlessRenderer, AnIdlePageThatCanBeReadAgainGivesBackItsTextureAndIsMadeAgainWhenNextDrawn) {
    // A page the renderer may let go of: its pixels are freed, as the game frees them once they are on the
    // card, and only its source can give them again.
    SpriteLibrary& lib = SpriteLibrary::Get();
    int reads = 0;
    // The source paints the left half green and the right half blue, and counts its calls, so the
    // test sees both that the page was read and how often.
    const int page = lib.AddPage(Bitmap(16, 16), [&reads](Bitmap& p, std::string&) {
        ++reads;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.Set(x, y, x < 8 ? kGreen : kBlue);
        return true;
    });
    // From here the page has no pixels in memory, so making its texture has to go through the
    // source above.
    lib.ReleasePixels(page);
    Sprite s = *lib.Find("white");
    s.name = "readAgain";
    s.page = page;
    s.x = s.y = 0;
    lib.Add(s);
    // Centred on pixel 130 and covering 125 to 134, so pixel 127 falls in the green half and 133
    // in the blue.
    SpriteRenderer* again = Place("readAgain", {-3, 0});
    SpriteRenderer* kept = Place("white", {3, 0});

    const Bitmap first = Frame();
    EXPECT_TRUE(Near(first.Get(127, 90), kGreen)) << Show(first.Get(127, 90));
    EXPECT_TRUE(Near(first.Get(133, 90), kBlue)) << Show(first.Get(133, 90));
    EXPECT_EQ(reads, 1);
    // One texture for the test page and one for the page with a source.
    EXPECT_EQ(renderer->lastFrame().pageTextures, 2);

    // Neither is drawn for a while: only the page that can be read again gives its texture back.
    again->enabled = false;
    // Both sprites stop drawing at the same time, so idleness alone cannot explain why only one
    // texture goes: page 0 was added without a source.
    kept->enabled = false;
    // The loop runs one step more than kIdleFrames, enough to pass the limit.
    for (int i = 0; i <= PageTextures::kIdleFrames; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(renderer->lastFrame().pageTextures, 1);
    // Letting the texture go must not read the page; that waits until it is drawn again.
    EXPECT_EQ(reads, 1);

    again->enabled = true;
    kept->enabled = true;
    const Bitmap later = Frame();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(renderer->lastFrame().pageTextures, 2);
    // A running total: two textures made for the first frame and one made again now. The kept page
    // adds nothing.
    EXPECT_EQ(renderer->lastFrame().pageTexturesMade, 3);
    EXPECT_TRUE(later.pixels == first.pixels) << "the page made again draws the same picture";
}

TEST_F(HeadlessRenderer, APageWhosePixelsCannotBeHadShowsTheStandInAndSaysSoOnce) {
    LogCapture log;
    SpriteLibrary& lib = SpriteLibrary::Get();
    // This source fails and gives a reason, which must reach the log.
    const int page = lib.AddPage(Bitmap(16, 16), [](Bitmap&, std::string& error) {
        error = "the file is gone";
        return false;
    });
    lib.ReleasePixels(page);
    Sprite s = *lib.Find("white");
    s.name = "unreadable";
    s.page = page;
    lib.Add(s);
    Place("unreadable", {0, 0});
    const Bitmap a = Frame();
    // A second frame with the same broken page: the count below stays at one only if the failure
    // is remembered and not reported each frame.
    Frame();
    EXPECT_EQ(log.Count("the file is gone"), 1);
    // Neither the unreadable page nor page 0, which nothing here draws, holds a texture.
    EXPECT_EQ(renderer->lastFrame().pageTextures, 0);
    EXPECT_GT(Brightness(a.Get(160, 90)), 0) << "the magenta checks, not nothing";
}

TEST_F(HeadlessRenderer, ParticlesDrawAtTheEmitterWithTheirColour) {
    GameObject* o = engine.CreateGameObject("Sparks");
    o->transform.localPosition = {-5, 0, 0};
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->sprite = page["white"];
    ps->startColor = {0, 1, 0, 1};
    // With no speed and a long life the 30 particles stay stacked on the emitter, at world x -5,
    // which is pixel 160 - 50 = 110.
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startSizeMin = ps->startSizeMax = 1;
    ps->startLifetimeMin = ps->startLifetimeMax = 100;
    ps->bursts = {{0, 30}};
    ps->blend = BlendMode::Alpha;
    Bitmap f = Frame();  // Start plays it
    f = Frame();         // Update emits
    EXPECT_EQ(renderer->lastFrame().particles, 30);
    EXPECT_TRUE(Near(f.Get(110, 90), kGreen)) << Show(f.Get(110, 90));
    EXPECT_TRUE(Near(f.Get(160, 90), kBlack));
}

TEST_F(HeadlessRenderer, VignetteDarkensTheCornersOnlyWhenThePresetAndVolumeAllowIt) {
    // Mid grey, about 128 per channel, leaves room to see darkening; on the black background a
    // vignette would not show.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    PostProcessVolume* volume = Volume(true, false, false);
    volume->vignette.intensity = 0.5f;
    struct Case {
        int level;
        bool volumeOn, vignetteOn;
        bool darkCorners;
    } cases[] = {
        {2, true, true, true}, {1, true, true, true}, {0, true, true, false},
        {2, false, true, false}, {2, true, false, false},
    };
    for (const Case& c : cases) {
        // Level, volume and effect are switched between frames of one renderer, so each frame must
        // follow the settings of the moment. Level 0 has post-processing off, which overrules the
        // volume.
        QualitySettings::SetQualityLevel(c.level);
        volume->enabled = c.volumeOn;
        volume->vignette.enabled = c.vignetteOn;
        Bitmap f = Frame();
        const int corner = f.Get(1, 1).r, centre = f.Get(160, 90).r;
        // The centre must keep its grey in every case, so darkening the whole picture does not
        // pass as a vignette.
        EXPECT_NEAR(centre, 128, 3) << c.level;
        if (c.darkCorners) {
            EXPECT_LT(corner, centre - 40) << "level " << c.level;
        } else {
            EXPECT_NEAR(corner, centre, 2) << "level " << c.level << " volume " << c.volumeOn;
        }
        EXPECT_EQ(renderer->lastFrame().vignette, c.darkCorners);
    }
}

// Every render target set makes a GL finish the last one's drawing, so each preset sets only those
// its effects need. (On a GL a vignette alone darkens the world on the screen where it was drawn; this
// software renderer cannot multiply plain colour in, so it draws it through the scene pass.)
TEST_F(HeadlessRenderer, EachPresetSetsOnlyTheRenderTargetsItsEffectsNeed) {
    // All three effects are asked for, so the differences in the counts come from the preset and
    // from switching the volume off.
    PostProcessVolume* volume = Volume(true, true, true);
    Place("white", {0, 0});
    // Level 0 has no effects yet still needs a scene target, because its picture is drawn at 0.75
    // scale and stretched afterwards. Level 2 without the volume has full scale and no effects, so
    // it needs no target.
    struct Case {
        int level;
        bool volumeOn;
        int targets;
        const char* chain;
    } cases[] = {
        // scene; bright pass, two blur sizes, both summed back into the bright pass's target; here the
        // glow goes into the scene (the software renderer filters copies, not meshes); the screen
        {2, true, 7, "scene, bright, wide, wider, bright, scene, screen"},
        {1, true, 2, "the scene with its vignette, then the screen"},
        {0, true, 2, "the smaller scene, then the screen"},
        {2, false, 0, "the world straight to the screen"},
    };
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        volume->enabled = c.volumeOn;
        Frame();
        EXPECT_EQ(renderer->lastFrame().targetSwitches, c.targets) << c.chain;
    }
}

TEST_F(HeadlessRenderer, BloomAtHighQualityBrightensAroundABrightSprite) {
    Volume(false, true, false);
    SpriteRenderer* s = Place("white", {0, 0});
    s->transform().localScale = {2, 2, 1};  // pixels 150..169
    struct Case {
        int level;
        bool bloomOn;
        bool glow;
    } cases[] = {{2, true, true}, {1, true, false}, {2, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        camera->GetComponent<PostProcessVolume>()->bloom.enabled = c.bloomOn;
        Bitmap f = Frame();
        const int level = c.level == 0 ? 0 : 1;  // at low quality the scene is scaled: look further out
        // Five pixels past the sprite's right edge at 169, or seven (x 176) at level 0. Without
        // glow this is background, so the limits of 60 and 10 on the summed channels separate the
        // cases clearly.
        const int near = Brightness(f.Get(174 + 2 * (1 - level), 90));
        if (c.glow) {
            EXPECT_GT(near, 60) << "level " << c.level;
        } else {
            EXPECT_LT(near, 10) << "level " << c.level << " bloom " << c.bloomOn;
        }
        // The sprite itself must stay white with the glow on or off.
        EXPECT_TRUE(Near(f.Get(160, 90), {255, 255, 255, 255}));
        EXPECT_EQ(renderer->lastFrame().bloom, c.glow);
    }
}

// Centre of the bright pixels along one row.
float BrightCentre(const Bitmap& f, int row) {
    // Averages the x of the pixels brighter than 380, just under half of white's 765, so soft
    // edges dimmer than that do not pull the centre about.
    double sum = 0;
    int n = 0;
    for (int x = 0; x < f.width; ++x)
        if (Brightness(f.Get(x, row)) > 380) {
            sum += x;
            ++n;
        }
    // With no bright pixel the result is -1, left of the picture. The lens test checks that its
    // bent centre is above 0, so a vanished bar is not mistaken for one that moved far to the
    // left.
    return n ? float(sum / n) : -1;
}

TEST_F(HeadlessRenderer, LensDistortionBendsThePictureAtHighQualityOnly) {
    PostProcessVolume* volume = Volume(false, false, true);
    volume->lensDistortion.intensity = -0.5f;  // barrel: the middle grows, things move outward
    SpriteRenderer* bar = Place("white", {-8, 0});
    // Six units tall, so row 90 still crosses the bar when the lens curves it; its width stays 10
    // pixels, 75 to 84, whose mean is 79.5.
    bar->transform().localScale = {1, 6, 1};
    // Level 1 gives the undistorted reference although the volume asks for the lens.
    QualitySettings::SetQualityLevel(1);
    const float straight = BrightCentre(Frame(), 90);
    EXPECT_NEAR(straight, 79.5f, 1);
    EXPECT_FALSE(renderer->lastFrame().lensDistortion);
    QualitySettings::SetQualityLevel(2);
    const float bent = BrightCentre(Frame(), 90);
    EXPECT_TRUE(renderer->lastFrame().lensDistortion);
    // The bar is left of the centre, so outward means a smaller x.
    EXPECT_LT(bent, straight - 3);
    EXPECT_GT(bent, 0);
}

TEST_F(HeadlessRenderer, LowQualityDrawsTheSceneSmallerAndStretchesItOverTheScreen) {
    Place("white", {0, 0});
    QualitySettings::SetQualityLevel(0);
    Bitmap f = Frame();
    // Three quarters of 320x180.
    EXPECT_EQ(renderer->lastFrame().sceneWidth, 240);
    EXPECT_EQ(renderer->lastFrame().sceneHeight, 135);
    EXPECT_TRUE(Near(f.Get(160, 90), {255, 255, 255, 255}));
    // The sprite covers 155 to 164 across and 85 to 94 down, so this probe is just inside its
    // corner: after the stretch the sprite must have its full size and place again.
    EXPECT_TRUE(Near(f.Get(156, 86), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(f.Get(140, 90), kBlack));
    QualitySettings::SetQualityLevel(2);
    Frame();
    // The scene size follows the level on the next frame; it is not fixed when the renderer is
    // created.
    EXPECT_EQ(renderer->lastFrame().sceneWidth, 320);
}

TEST_F(HeadlessRenderer, TextIsDrawnInsideItsBoxWithItsAlignmentAndColour) {
    struct Case {
        TextAlign align;
        // Bounds for text shorter than 180 pixels in the 280-pixel box from 20 to 300: left and
        // right alignment mirror each other, and the centred range lies evenly about x 160.
        int expectLeft, expectRight;  // where the ink may start and end
    } cases[] = {{TextAlign::Left, 20, 200}, {TextAlign::Right, 120, 300}, {TextAlign::Center, 60, 260}};
    for (const Case& c : cases) {
        // The layer lives for one pass of the loop, so its text is gone before the next alignment
        // is drawn.
        TestLayer layer([&](DrawList& out) { out.AddText("HELLO", 40, {1, 1, 0, 1}, {20, 60}, {300, 120}, c.align); });
        Bitmap f = Frame();
        int minX = f.width, maxX = -1, minY = f.height, maxY = -1, ink = 0, blue = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const Rgba8 p = f.Get(x, y);
                // Red marks the ink, since yellow is full in red and green. The faint edges of the
                // letters are skipped, which keeps them out of the bounds and of the blue count.
                if (p.r < 128) continue;
                ++ink;
                blue += p.b > 64;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        // Without ink the bounds keep their starting values, 320 and -1 across, 180 and -1 down,
        // and would pass every check below; so the test must stop here.
        ASSERT_GT(ink, 100) << "no text drawn; is the font installed?";
        EXPECT_EQ(blue, 0);  // yellow, as asked
        EXPECT_GE(minX, c.expectLeft);
        EXPECT_LE(maxX, c.expectRight);
        EXPECT_GE(minY, 60);
        EXPECT_LE(maxY, 120);
        EXPECT_EQ(renderer->lastFrame().textCalls, 1);
    }
}

class ScreenshotTest : public HeadlessRenderer {
protected:
    // Runs whether the test passed or not; a folder that was not created is no error for
    // remove_all.
    ~ScreenshotTest() override { std::filesystem::remove_all(dir); }
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("af-shot-" + std::to_string(::getpid()));
};

TEST_F(ScreenshotTest, WritesAReadablePngOfTheLastFrame) {
    std::filesystem::create_directories(dir);
    TestLayer layer([](DrawList& out) { out.AddRect(nullptr, {0, 0}, {100, 50}, {1, 0, 0, 1}); });
    Frame();
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another pixel format, so the picture is converted to bytes in r, g, b,
    // a order before pixels are read as 32-bit values.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 180);
    auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than width * 4, so the offset is worked
        // out in bytes before the cast.
        return UnpackRGBA(*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                             y * rgba->pitch + x * 4));
    };
    EXPECT_TRUE(Near(pixel(50, 25), kRed));
    EXPECT_TRUE(Near(pixel(200, 100), kBlack));
    // Checked by itself because Near ignores alpha: the saved background must be opaque.
    EXPECT_EQ(pixel(200, 100).a, 255);
    SDL_FreeSurface(rgba);
}

TEST_F(ScreenshotTest, FailuresAreReportedNotFatal) {
    LogCapture log;
    // No step has run, so there is no frame to read: the result is an empty bitmap and a log line.
    EXPECT_TRUE(renderer->CaptureFrame().empty());  // nothing drawn yet
    EXPECT_EQ(log.Count("no frame"), 1);
    Frame();
    const std::string path = (dir / "missing-folder" / "frame.png").string();
    // The folder does not exist. Saving must return false and name the path in the log.
    EXPECT_FALSE(renderer->SaveScreenshot(path));
    EXPECT_EQ(log.Count(path), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Windows need a video driver; SDL's dummy one needs no display. The fixture puts back every
// environment variable a test changes.
class WindowedRenderer : public ::testing::Test {
protected:
    // Changes a variable for the rest of the test and remembers what it was; a null value removes
    // it. Tests go through here rather than setenv, or the change would leak into later tests.
    void SetEnv(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Saved before the change and as a copy, because setenv may invalidate the pointer getenv
        // gave.
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    void SetDriver(const char* name) { SetEnv("SDL_VIDEODRIVER", name); }
    // A 200x100 window, its frames not paced.
    static RendererOptions DummyOptions() {
        RendererOptions options;
        options.width = 200;
        options.height = 100;
        options.paceFrames = false;
        return options;
    }
    // That window on SDL's dummy driver; empty (the test failed) when none opens.
    std::unique_ptr<Renderer> DummyWindow() {
        // Set before the renderer is created, since SDL reads the variable when its video starts.
        SetDriver("dummy");
        std::string error;
        auto r = Renderer::Create(engine, DummyOptions(), error);
        EXPECT_NE(r, nullptr) << error;
        return r;
    }
    ~WindowedRenderer() override {
        // Restored newest first, so a variable changed twice ends with its oldest value: going
        // from A to B to C saves A then B, and undoing writes B, then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }
    struct Saved {
        std::string name, value;
        // Tells a variable that was set but empty from one that was not set, which has to be
        // removed again.
        bool had;
    };
    std::vector<Saved> saved_;
    QualityReset quality;
    Engine engine;
};

TEST_F(WindowedRenderer, NoVideoMeansAClearErrorAndNoRenderer) {
    SetDriver("no-such-video-driver");
    std::string error;
    RendererOptions options;
    auto r = Renderer::Create(engine, options, error);
    EXPECT_EQ(r, nullptr);
    EXPECT_NE(error.find("video"), std::string::npos) << error;
}

TEST_F(WindowedRenderer, NoDisplayIsAnErrorRatherThanAnInvisibleWindow) {
    // With no display SDL would fall back to drawing nowhere; a game window must not.
    SetDriver(nullptr);
    // With the X11 and the Wayland display both unset, SDL's usual desktop drivers have nothing to
    // connect to.
    SetEnv("DISPLAY", nullptr);
    SetEnv("WAYLAND_DISPLAY", nullptr);
    // Without a runtime directory the display library complains on standard error as it gives up.
    const std::string runtimeDir = ::testing::TempDir();
    SetEnv("XDG_RUNTIME_DIR", runtimeDir.c_str());
    std::string error;
    auto r = Renderer::Create(engine, RendererOptions{}, error);
    // SDL may still reach a screen without these variables, and then opening a window is right, so
    // there is nothing to test.
    if (r) GTEST_SKIP() << "this machine has a screen of its own";
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST_F(WindowedRenderer, AWindowDrawsAndItsLastFrameCanBeCaptured) {
    auto r = DummyWindow();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->window(), nullptr);
    TestLayer layer([](DrawList& out) { out.AddRect(nullptr, {10, 10}, {60, 60}, {0, 0, 1, 1}); });
    engine.Step(1.0 / 60);
    EXPECT_EQ(r->outputWidth(), 200);
    // The window's size must also reach Screen, which layout code reads.
    EXPECT_EQ(Screen::width(), 200);
    Bitmap f = r->CaptureFrame();
    ASSERT_EQ(f.width, 200);
    EXPECT_TRUE(Near(f.Get(30, 30), kBlue));
    EXPECT_TRUE(Near(f.Get(100, 80), kBlack));
}

// Opened in two steps (the program builds its first scene in between, while the GL driver loads): the
// scene's layout sees the window's size at once, and no frame is drawn before drawing has started.
TEST_F(WindowedRenderer, AWindowOpenedBeforeItsRendererKnowsItsSizeAndDrawsOnceStarted) {
    SetDriver("dummy");
    // A size no window here has, so the 200x100 expected below cannot be left over from an earlier
    // test.
    Screen::SetSize(1, 1);
    std::string error;
    auto r = Renderer::Open(engine, DummyOptions(), error);
    ASSERT_NE(r, nullptr) << error;
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    // Counts how often a frame asks for the layer, which shows whether drawing took place.
    int built = 0;
    TestLayer layer([&built](DrawList& out) {
        ++built;
        out.AddRect(nullptr, {10, 10}, {60, 60}, {0, 0, 1, 1});
    });
    // A step between Open and StartDrawing must run without drawing: the layer is not asked and
    // there is no frame to capture.
    engine.Step(1.0 / 60);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(r->CaptureFrame().empty());
    // The second half of opening; from the next step on, each step draws a frame.
    ASSERT_TRUE(r->StartDrawing(error)) << error;
    engine.Step(1.0 / 60);
    EXPECT_EQ(built, 1);
    Bitmap f = r->CaptureFrame();
    ASSERT_EQ(f.width, 200);
    EXPECT_TRUE(Near(f.Get(30, 30), kBlue));
    EXPECT_TRUE(Near(f.Get(100, 80), kBlack));
}

// A minimised or hidden window is not drawn into, yet the engine steps on (input is read); shown
// again, it draws the very next frame.
TEST_F(WindowedRenderer, AHiddenWindowSkipsDrawingAndDrawsAgainWhenShown) {
    auto r = DummyWindow();
    ASSERT_NE(r, nullptr);
    int built = 0;
    TestLayer layer([&built](DrawList& out) {
        ++built;
        out.AddRect(nullptr, {10, 10}, {60, 60}, {0, 0, 1, 1});
    });
    engine.Step(1.0 / 60);
    ASSERT_EQ(built, 1);
    SDL_HideWindow(r->window()->sdlWindow());
    // If the window did not report itself hidden, the steps below would test ordinary drawing, so
    // the test stops here.
    ASSERT_TRUE(r->window()->isHidden());
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(built, 1) << "nothing drawn while hidden";
    EXPECT_EQ(r->hiddenFrames(), 3);
    // One step before hiding and three while hidden.
    EXPECT_EQ(engine.time.frameCount, 4u) << "the game still steps";
    SDL_ShowWindow(r->window()->sdlWindow());
    engine.Step(1.0 / 60);
    EXPECT_EQ(built, 2);
    // Still three: frames that are drawn do not add to the count, and showing the window does not
    // reset it.
    EXPECT_EQ(r->hiddenFrames(), 3);
}

}  // namespace
}  // namespace af::test
