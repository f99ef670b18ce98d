#include "platform/ads/AdCreative.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/VectorCanvas.h"

namespace af {
namespace {

constexpr int kWidth = kAdPictureWidth, kHeight = kAdPictureHeight;

const AdCreative kCreatives[] = {
    {"NOVA COLA", "The fizz of a thousand suns", "DRINK THE LIGHT"},
    {"ORBIT RUNNERS", "Sneakers that never touch the ground", "SHOP NOW"},
    {"STARLINE TRAVEL", "Weekend trips to the outer moons", "BOOK A SEAT"},
};

void Stars(VectorCanvas& c, uint32_t seed, int count, Color colour) {
    RandomSource rng(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rng.Range(0.f, float(kWidth)), y = rng.Range(0.f, float(kHeight));
        c.FillCircle({x, y}, rng.Range(0.6f, 2.2f), Paint(colour));
    }
}

// A shape with a glow of its own is painted on a layer of its own, which needs to cover only the shape
// and its halo: a full-size layer would be 5 MB of floats for a shape a fifth of the picture. The layer
// is drawn on in the picture's coordinates and laid where it belongs.
class Layer {
public:
    // The shape's box in the picture; the halo's reach is added around it.
    Layer(float x0, float y0, float x1, float y1, float glowRadius)
        : x_(int(std::floor(x0 - Margin(glowRadius)))),
          y_(int(std::floor(y0 - Margin(glowRadius)))),
          canvas_(int(std::ceil(x1 + Margin(glowRadius))) - x_, int(std::ceil(y1 + Margin(glowRadius))) - y_) {
        canvas_.SetTransform(Affine::Translate(float(-x_), float(-y_)));
    }
    VectorCanvas& canvas() { return canvas_; }
    void DrawOn(VectorCanvas& picture) const { picture.DrawAt(canvas_, x_, y_); }

private:
    // The glow spreads by its radius rounded to its passes; a few pixels more take the shape's
    // antialiased edge, so the halo is never cut where a full-size layer would not cut it.
    static float Margin(float glowRadius) { return glowRadius + 4; }
    int x_, y_;
    VectorCanvas canvas_;
};

// In bands of whole rows, each the very pixels the one rectangle gives: the canvas's scratch for a
// shape is as big as the shape, and a picture-sized one would stay for the whole painting.
void Sky(VectorCanvas& c, Color top, Color bottom) {
    const Paint gradient = Paint::Linear({0, 0}, {0, kHeight}, {{0, top}, {1, bottom}});
    constexpr int kBand = 48;
    for (int y = 0; y < kHeight; y += kBand) {
        Path band;
        band.AddRect(0, float(y), kWidth, float(std::min(kBand, kHeight - y)));
        c.Fill(band, gradient);
    }
}

// A glowing can with bubbles rising from it.
void PaintCola(VectorCanvas& c) {
    Sky(c, {0.35f, 0.05f, 0.45f, 1}, {0.95f, 0.45f, 0.12f, 1});
    Stars(c, 11, 60, {1, 0.9f, 0.8f, 0.7f});
    c.FillCircle({560, 140}, 120, Paint::Radial({560, 140}, 120, {{0, {1, 0.95f, 0.6f, 1}}, {1, {1, 0.5f, 0.1f, 0}}}));
    Layer layer(250, 90, 400, 360, 18);
    VectorCanvas& can = layer.canvas();
    Path body;
    body.AddRoundedRect(250, 90, 150, 270, 34);
    can.Fill(body, Paint::Linear({250, 0}, {400, 0}, {{0, {0.7f, 0.05f, 0.1f, 1}}, {0.45f, {1, 0.3f, 0.3f, 1}}, {1, {0.5f, 0.02f, 0.08f, 1}}}));
    Path band;
    band.AddRect(250, 190, 150, 60);
    can.Fill(band, Paint({1, 0.95f, 0.85f, 1}), CanvasBlend::Atop);
    can.StrokeLine({262, 220}, {388, 220}, 8, Paint({0.9f, 0.2f, 0.1f, 1}), CanvasBlend::Atop);
    can.Glow(18, 0.9f, {1, 0.6f, 0.3f, 1});
    layer.DrawOn(c);
    RandomSource rng(5);
    for (int i = 0; i < 18; ++i) {
        const float x = rng.Range(230.f, 420.f), y = rng.Range(20.f, 120.f);
        c.StrokeCircle({x, y}, rng.Range(4.f, 14.f), 2.5f, Paint({1, 1, 1, 0.75f}));
    }
}

// A ringed planet and a sneaker-like swoosh across it.
void PaintRunners(VectorCanvas& c) {
    Sky(c, {0.02f, 0.12f, 0.2f, 1}, {0.05f, 0.45f, 0.5f, 1});
    Stars(c, 23, 90, {0.8f, 1, 1, 0.8f});
    c.FillCircle({250, 230}, 130, Paint::Radial({210, 190}, 170, {{0, {0.5f, 1, 0.85f, 1}}, {1, {0.05f, 0.35f, 0.4f, 1}}}));
    c.SetTransform(Affine::Translate(250, 230) * Affine::Rotate(-0.35f) * Affine::Scale(1, 0.28f));
    c.StrokeCircle({0, 0}, 200, 14, Paint({0.9f, 1, 0.95f, 0.85f}));
    c.SetTransform({});
    Layer layer(380, 90, 730, 330, 16);
    VectorCanvas& swoosh = layer.canvas();
    Path p;
    p.MoveTo({380, 330}).CubicTo({480, 250}, {620, 200}, {730, 90}).CubicTo({640, 230}, {520, 320}, {380, 330}).Close();
    swoosh.Fill(p, Paint::Linear({380, 0}, {730, 0}, {{0, {1, 0.4f, 0.7f, 1}}, {1, {1, 0.9f, 0.3f, 1}}}));
    swoosh.Glow(16, 1, {1, 0.5f, 0.8f, 1});
    layer.DrawOn(c);
}

// Two moons and a little passenger ship on its way between them.
void PaintTravel(VectorCanvas& c) {
    Sky(c, {0.01f, 0.02f, 0.1f, 1}, {0.12f, 0.1f, 0.35f, 1});
    Stars(c, 37, 140, {1, 1, 1, 0.9f});
    c.FillCircle({150, 340}, 190, Paint::Radial({120, 300}, 220, {{0, {0.75f, 0.75f, 0.9f, 1}}, {1, {0.2f, 0.2f, 0.4f, 1}}}));
    c.FillCircle({640, 90}, 55, Paint::Radial({625, 75}, 65, {{0, {1, 0.95f, 0.8f, 1}}, {1, {0.6f, 0.45f, 0.3f, 1}}}));
    Layer layer(297, 162, 470, 238, 14);  // the hull and its trail, round ends included
    VectorCanvas& ship = layer.canvas();
    Path hull;
    hull.AddPolygon({{470, 200}, {380, 235}, {395, 200}, {380, 165}});
    ship.Fill(hull, Paint({0.85f, 0.95f, 1, 1}));
    ship.StrokeLine({380, 200}, {300, 215}, 6, Paint({0.3f, 0.8f, 1, 0.9f}));
    ship.Glow(14, 1.2f, {0.3f, 0.7f, 1, 1});
    layer.DrawOn(c);
    c.StrokeArc({420, 380}, 330, -2.4f, -1.2f, 3, Paint({0.6f, 0.8f, 1, 0.5f}));
}

std::string PictureName(int design) { return "ads/creative" + std::to_string(design); }

struct ReadyMade {
    std::mutex mutex;
    AdPictureSource source;
};
ReadyMade& Ready() {
    static ReadyMade ready;
    return ready;
}

bool ReadReadyMade(int design, Bitmap& page) {
    AdPictureSource source;
    {
        std::lock_guard<std::mutex> lock(Ready().mutex);
        source = Ready().source;
    }
    return source && page.width == kWidth && page.height == kHeight &&
           page.pixels.size() == size_t(kWidth) * size_t(kHeight) && source(design, page);
}

}  // namespace

void PaintAdCreative(int design, Bitmap& picture) {
    VectorCanvas canvas(kWidth, kHeight);
    design %= AdCreativeCount();
    if (design == 0) PaintCola(canvas);
    else if (design == 1) PaintRunners(canvas);
    else PaintTravel(canvas);
    canvas.ToBitmap(picture);
}

void SetAdPictureSource(AdPictureSource source) {
    std::lock_guard<std::mutex> lock(Ready().mutex);
    Ready().source = std::move(source);
}

int AdCreativeCount() { return int(std::size(kCreatives)); }

const AdCreative& AdCreativeAt(int design) { return kCreatives[size_t(design % AdCreativeCount())]; }

const Sprite* AdCreativePicture(int design) {
    design %= AdCreativeCount();
    SpriteLibrary& library = SpriteLibrary::Get();
    const std::string name = PictureName(design);
    if (const Sprite* s = library.Find(name)) return s;
    // Read or painted when the renderer makes the picture's texture, straight into what it uploads, and
    // again whenever the texture was given back: between advertisements no pixels of it are held anywhere.
    Bitmap unpainted;
    unpainted.width = kWidth;
    unpainted.height = kHeight;
    Sprite sprite;
    sprite.name = name;
    sprite.page = library.AddPage(std::move(unpainted), [design](Bitmap& page, std::string&) {
        if (!ReadReadyMade(design, page)) PaintAdCreative(design, page);
        return true;
    });
    sprite.w = kWidth;
    sprite.h = kHeight;
    library.Add(sprite);
    return library.Find(name);
}

}  // namespace af
