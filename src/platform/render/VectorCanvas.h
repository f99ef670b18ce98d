#pragma once
// A small antialiased software rasteriser for drawing sprites at start-up.
//
// Shapes are filled with the non-zero winding rule; antialiasing is exact area coverage per pixel
// (signed-area accumulation), so a half-covered pixel gets half the paint. Strokes are built from
// one quad per segment plus round joins (and round caps if asked) and rasterised as one union, so
// overlapping pieces never double up. Colours are straight-alpha `Color`s; inside, the canvas keeps
// premultiplied float RGBA so repeated blending, blurring and additive light stay clean, and
// `ToBitmap` converts back to a straight-alpha RGBA8 `Bitmap`.
//
// Coordinates are in pixels as floats, x to the right, y DOWN (row 0 is the top); the centre of
// pixel (i, j) is (i + 0.5, j + 0.5). Angles are in radians and, because y points down, a growing
// angle turns clockwise on screen. The current transform applies to paths, stroke widths and paints.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Bitmap.h"

namespace af {

// Affine map x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float radians);
    // Composition: (A * B)(p) = A(B(p)), so B is applied first.
    Affine operator*(const Affine& o) const;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine Inverse() const;
    // How much the map scales lengths on average (square root of the area scale).
    float LengthScale() const;
};

// A set of contours. Curves are flattened to line segments as they are added.
class Path {
public:
    struct Contour {
        std::vector<Vector2> points;
        bool closed = false;
    };

    Path& MoveTo(Vector2 p);
    Path& LineTo(Vector2 p);
    Path& QuadTo(Vector2 control, Vector2 p);
    Path& CubicTo(Vector2 control1, Vector2 control2, Vector2 p);
    Path& Close();

    // Closed shapes. Circles and ellipses run in one direction, so a reversed contour inside
    // another cuts a hole (see AddRing).
    Path& AddPolygon(const std::vector<Vector2>& points, bool closed = true);
    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundedRect(float x, float y, float w, float h, float radius);
    Path& AddCircle(Vector2 centre, float radius);
    Path& AddEllipse(Vector2 centre, float rx, float ry, float rotation = 0);
    Path& AddRing(Vector2 centre, float innerRadius, float outerRadius);
    Path& AddRegularPolygon(Vector2 centre, float radius, int sides, float rotation = 0);
    Path& AddStar(Vector2 centre, float outerRadius, float innerRadius, int points, float rotation = 0);
    // An open arc from angle a0 to a1 (either direction), for stroking.
    Path& AddArc(Vector2 centre, float radius, float a0, float a1);
    Path& Append(const Path& other, const Affine& transform = {});

    // Point list with a mirrored copy: `halfOutline` runs along one side (x >= axis, say) from
    // one end of the axis to the other; the result walks it and then back along the mirror image.
    static Path MirroredOutline(const std::vector<Vector2>& halfOutline, float axisX = 0);

    const std::vector<Contour>& contours() const { return contours_; }
    bool empty() const;
    // Bounding box of all points: {minX, minY, maxX, maxY}; all zero for an empty path.
    std::array<float, 4> Bounds() const;

private:
    Contour& Current();
    std::vector<Contour> contours_;
};

struct GradientStop {
    float offset = 0;  // 0..1 along the gradient
    Color color;
};

// What a shape is filled with. Gradients interpolate in premultiplied colour so a stop that
// fades to transparent does not drag in the transparent stop's colour.
class Paint {
public:
    enum class Kind { Solid, Linear, Radial, Shader };
    using ShaderFn = std::function<Color(Vector2)>;

    Paint(Color c = Color::white());
    static Paint Solid(Color c) { return Paint(c); }
    // Colour runs from `from` (offset 0) to `to` (offset 1), clamped beyond both ends.
    static Paint Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops);
    // Offset 0 at `centre`, 1 at `radius` away, clamped beyond.
    static Paint Radial(Vector2 centre, float radius, std::vector<GradientStop> stops);
    // Any function of the position in path coordinates (straight-alpha colour).
    static Paint Shader(ShaderFn fn);

    Kind kind() const { return kind_; }
    // The straight-alpha colour at a point in path coordinates.
    Color At(Vector2 p) const;
    // Premultiplied r, g, b, a at a point in path coordinates.
    void AtPremul(Vector2 p, float out[4]) const;

private:
    void BuildTable(std::vector<GradientStop> stops);
    Kind kind_ = Kind::Solid;
    float solid_[4] = {1, 1, 1, 1};  // premultiplied
    Vector2 p0_, p1_;
    float radius_ = 1;
    std::shared_ptr<const std::vector<float>> table_;  // premultiplied ramp, kTableSize entries
    std::shared_ptr<const ShaderFn> shader_;
};

enum class CanvasBlend {
    Normal,    // source over destination
    Additive,  // light adds up (alpha is clamped at 1)
    Erase,     // removes destination alpha by the source's coverage and alpha
    Atop,      // paints only where the destination already is, keeping its alpha
};

enum class StrokeCap { Round, Butt };

class VectorCanvas {
public:
    VectorCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void SetTransform(const Affine& t) { transform_ = t; }
    const Affine& transform() const { return transform_; }

    void Clear(Color c = Color::clear());
    void Fill(const Path& path, const Paint& paint, CanvasBlend mode = CanvasBlend::Normal);
    // Every contour of the path is stroked; closed contours join back to their start.
    void Stroke(const Path& path, float width, const Paint& paint, CanvasBlend mode = CanvasBlend::Normal,
                StrokeCap cap = StrokeCap::Round);

    void FillCircle(Vector2 centre, float radius, const Paint& paint, CanvasBlend mode = CanvasBlend::Normal);
    void FillEllipse(Vector2 centre, float rx, float ry, const Paint& paint, CanvasBlend mode = CanvasBlend::Normal);
    void FillRing(Vector2 centre, float innerRadius, float outerRadius, const Paint& paint,
                  CanvasBlend mode = CanvasBlend::Normal);
    void StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint,
                      CanvasBlend mode = CanvasBlend::Normal);
    void StrokeArc(Vector2 centre, float radius, float a0, float a1, float width, const Paint& paint,
                   CanvasBlend mode = CanvasBlend::Normal, StrokeCap cap = StrokeCap::Round);
    void StrokeLine(Vector2 a, Vector2 b, float width, const Paint& paint, CanvasBlend mode = CanvasBlend::Normal,
                    StrokeCap cap = StrokeCap::Round);

    // Box blur of the whole content, `passes` times with a window of about radius / passes each
    // side, so the content spreads by about `radius` pixels. Outside the canvas counts as empty.
    void BoxBlur(float radius, int passes = 3);
    // Neon glow: a blurred copy of the content, scaled by `strength` and multiplied by `tint`,
    // is laid under the content. The halo reaches about `radius` pixels and is cut at the edges.
    void Glow(float radius, float strength, Color tint = Color::white(), int passes = 3);
    // Composites another canvas of the same size on top of this one.
    void Draw(const VectorCanvas& layer, CanvasBlend mode = CanvasBlend::Normal, float opacity = 1);
    // The same for a layer that covers only part of this canvas, its top-left pixel at (x, y) here: a
    // shape with a glow of its own needs a layer no bigger than itself and its halo.
    void DrawAt(const VectorCanvas& layer, int x, int y, CanvasBlend mode = CanvasBlend::Normal, float opacity = 1);

    // Straight-alpha colour of one pixel; transparent outside the canvas.
    Color Pixel(int x, int y) const;
    float Alpha(int x, int y) const;
    Bitmap ToBitmap() const;
    // The same into `out`, whose pixels are reused when they are already of this size (a page being
    // uploaded need not be held twice).
    void ToBitmap(Bitmap& out) const;

private:
    struct IntRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    using Polygon = std::vector<Vector2>;

    void Rasterize(const std::vector<Polygon>& polygons, const Paint& paint, CanvasBlend mode);
    void Accumulate(Vector2 p0, Vector2 p1, const IntRect& r);
    void AccumulateClipped(Vector2 p0, Vector2 p1, const IntRect& r);
    void Composite(const IntRect& r, const Paint& paint, CanvasBlend mode);
    void BlurRegion(IntRect r, int radius, int passes);
    void Touch(const IntRect& r);
    float* At(int x, int y) { return &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4]; }
    const float* At(int x, int y) const {
        return &px_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
    Affine transform_;
    IntRect dirty_;           // where anything has been drawn; blur and glow work inside it
    std::vector<float> acc_;  // scratch coverage accumulation
    std::vector<float> tmp_;      // scratch row for the blur
    std::vector<float> blurSrc_;  // scratch copy of the region for the vertical blur pass
};

}  // namespace af
