/*
 * Draws anti-aliased shapes in software onto a float RGBA canvas with premultiplied alpha. Path
 * flattens curves and shapes into point lists; Fill and Stroke take them through the canvas
 * transform into polygons; Rasterize clips the edges and adds their signed areas to acc_;
 * Composite sums these along each row into coverage, asks the Paint for a colour and blends it in.
 * Paint is sampled through the inverse transform, so gradients move with the shape. dirty_ bounds
 * the ink so far, and blur, glow and layer drawing work only from that box, so whatever adds ink
 * must extend it.
 */
#include "platform/render/VectorCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace af {

namespace {

// Composites one premultiplied source pixel, scaled by weight (coverage or layer opacity), onto d.
inline void BlendPixel(float* d, const float* src, float weight, CanvasBlend mode) {
    // The source is already premultiplied, so its colour is scaled by weight alone, and sa decides
    // how much of d stays. Opaque white at weight 0.5 over opaque black gives colour 1 * 0.5 + 0 *
    // 0.5 = 0.5 and alpha 0.5 + 0.5 = 1.
    const float sa = src[3] * weight;
    switch (mode) {
        case CanvasBlend::Normal:
            for (int k = 0; k < 4; ++k) d[k] = src[k] * weight + d[k] * (1 - sa);
            break;
        case CanvasBlend::Additive:
            // Colour is not capped here, so repeated additions can lift it above alpha; Pixel and
            // ToBitmap clamp when they read.
            for (int k = 0; k < 3; ++k) d[k] += src[k] * weight;
            d[3] = std::min(1.0f, d[3] + sa);
            break;
        case CanvasBlend::Erase:
            // Colour and alpha shrink by the same factor, which keeps d premultiplied; the
            // source's own colour plays no part.
            for (int k = 0; k < 4; ++k) d[k] *= (1 - sa);
            break;
        case CanvasBlend::Atop:
            // The destination's alpha is left as it was and scales the source, so paint lands only
            // where there is ink already.
            for (int k = 0; k < 3; ++k) d[k] = src[k] * weight * d[3] + d[k] * (1 - sa);
            break;
    }
}


constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCurveTolerance = 0.2f;   // max distance of a flattened curve from the true one
constexpr float kCircleTolerance = 0.05f;  // circles are everywhere, so they get a finer one
constexpr int kTableSize = 256;
constexpr float kMinCoverage = 1.0f / 1024.0f;

// The step is the angle whose chord strays from the arc by kCircleTolerance at its middle. Radius
// 10 gives acos(0.995) * 2, about 0.2 radians, so a full circle takes 32 segments. The minimum is
// 8 for a full turn and 3 for a short sweep; the sign of the sweep does not matter.
int CircleSegments(float radius, float sweep = 2 * kPi) {
    if (radius <= kCircleTolerance) return 6;
    float step = std::acos(std::max(-1.0f, 1.0f - kCircleTolerance / radius)) * 2.0f;
    int n = int(std::ceil(std::abs(sweep) / std::max(step, 1e-3f)));
    int minimum = std::max(3, int(std::ceil(8 * std::abs(sweep) / (2 * kPi))));
    return std::clamp(n, minimum, 512);
}

// Radius of a regular n-gon with the same area as a circle of radius 1: coverage totals then match
// the true circle instead of falling short by the sliver between polygon and arc.
float AreaKeepingScale(int n) {
    // The n-gon's area is n / 2 * R * R * sin(step); setting that equal to pi gives R * R = step /
    // sin(step). For n = 8 the scale is about 1.054.
    float step = 2 * kPi / float(n);
    return std::sqrt(step / std::sin(step));
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Clamping before the multiplication ensures that no colour channel comes out larger than alpha.
void Premultiply(Color c, float out[4]) {
    float a = Clamp01(c.a);
    out[0] = Clamp01(c.r) * a;
    out[1] = Clamp01(c.g) * a;
    out[2] = Clamp01(c.b) * a;
    out[3] = a;
}

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, which is 128.
std::uint8_t ToByte(float v) { return std::uint8_t(int(Clamp01(v) * 255.0f + 0.5f)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Affine

Affine Affine::Rotate(float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    // (a, b) is where the x axis goes and (c, d) where the y axis goes. A quarter turn gives {0,
    // 1, -1, 0}, taking +x to +y, which is clockwise where y grows downwards.
    return {c, s, -s, c, 0, 0};
}

// The product applies o first and this transform second, so the order of the factors matters: o's
// translation is itself turned and scaled by this one.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; a default Affine is returned rather than
    // dividing by nearly zero.
    if (std::abs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse has to send (e, f) back to the origin, so its translation is minus the image of
    // (e, f) under the new linear part.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// The determinant is the factor by which areas grow, so its root is an average factor for lengths.
// Scales of 2 and 8 on the two axes give 4; a mirror image does not change the result.
float Affine::LengthScale() const { return std::sqrt(std::abs(a * d - b * c)); }

// ---------------------------------------------------------------------------------------------
// Path

Path::Contour& Path::Current() {
    // Segments added after Close continue from the closed contour's first point, in a new contour.
    // On an empty path a contour without points is made, so a first LineTo acts as a MoveTo.
    if (contours_.empty()) contours_.push_back({});
    if (contours_.back().closed) {
        Vector2 start = contours_.back().points.empty() ? Vector2{} : contours_.back().points.front();
        contours_.push_back({{start}, false});
    }
    return contours_.back();
}

Path& Path::MoveTo(Vector2 p) {
    // Only an open contour of at most one point is replaced. A longer one is left open as it is
    // and a new contour begins.
    if (!contours_.empty() && !contours_.back().closed && contours_.back().points.size() <= 1) {
        contours_.back().points = {p};  // a lone MoveTo is simply replaced
    } else {
        contours_.push_back({{p}, false});
    }
    return *this;
}

Path& Path::LineTo(Vector2 p) {
    Contour& c = Current();
    c.points.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vector2 control, Vector2 p) {
    Contour& c = Current();
    // With no current point the curve starts at its control point.
    Vector2 p0 = c.points.empty() ? control : c.points.back();
    if (c.points.empty()) c.points.push_back(p0);
    // Cutting a quadratic into n equal steps leaves an error of dd / (4 * n * n), which is solved
    // here for n. From (0,0) by control (50,40) to (100,0), dd is 80, so n = sqrt(80 / 0.8) = 10.
    // The tolerance holds in path units: a transform that enlarges the path enlarges the error as
    // well.
    float dd = (p0 - control * 2 + p).magnitude();
    int n = std::clamp(int(std::ceil(std::sqrt(dd / (4 * kCurveTolerance)))), 1, 64);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        c.points.push_back(p0 * (u * u) + control * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Path& Path::CubicTo(Vector2 control1, Vector2 control2, Vector2 p) {
    Contour& c = Current();
    Vector2 p0 = c.points.empty() ? control1 : c.points.back();
    if (c.points.empty()) c.points.push_back(p0);
    // The larger of the two second differences bounds the bend of the whole cubic. Its error is at
    // most 3 * dd / (4 * n * n), so a dd of 80 needs sqrt(300), rounded up to 18 steps.
    float dd = std::max((p0 - control1 * 2 + control2).magnitude(), (control1 - control2 * 2 + p).magnitude());
    int n = std::clamp(int(std::ceil(std::sqrt(3 * dd / (4 * kCurveTolerance)))), 1, 96);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        c.points.push_back(p0 * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) +
                           p * (t * t * t));
    }
    return *this;
}

Path& Path::Close() {
    // Only the flag is set and no point is repeated; Stroke adds the closing segment from the
    // flag, while Fill joins last to first in any case.
    if (!contours_.empty()) contours_.back().closed = true;
    return *this;
}

Path& Path::AddPolygon(const std::vector<Vector2>& points, bool closed) {
    // The points form a contour of their own, even if another is still open. One added with closed
    // false can be carried on by LineTo.
    if (!points.empty()) contours_.push_back({points, closed});
    return *this;
}

Path& Path::AddRect(float x, float y, float w, float h) {
    // With positive w and h the corners run the same way round as AddCircle's points, so
    // overlapping shapes in one path add up instead of cutting holes. One negative side reverses
    // the direction.
    return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::AddRoundedRect(float x, float y, float w, float h, float radius) {
    // The radius is held to half the shorter side so that the corners cannot overlap: 30 on a 100
    // by 40 rectangle becomes 20.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return AddRect(x, y, w, h);
    std::vector<Vector2> pts;
    int n = std::max(2, CircleSegments(r, kPi / 2));
    const Vector2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // Each corner covers a quarter turn, the first from -90 to 0 degrees, and both ends are
    // included. The straight sides need no points of their own: they are the edges from one
    // corner's last point to the next one's first.
    for (int k = 0; k < 4; ++k) {
        float start = -kPi / 2 + float(k) * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            float a = start + (kPi / 2) * float(i) / float(n);
            pts.push_back({centres[k].x + std::cos(a) * r, centres[k].y + std::sin(a) * r});
        }
    }
    return AddPolygon(pts);
}

Path& Path::AddCircle(Vector2 centre, float radius) { return AddEllipse(centre, radius, radius); }

Path& Path::AddEllipse(Vector2 centre, float rx, float ry, float rotation) {
    // The larger radius sets the segment count, so the flatter parts of a long ellipse are fine
    // enough too. Both radii are then enlarged a little to keep the area, which puts the vertices
    // just outside the true curve.
    int n = CircleSegments(std::max(std::abs(rx), std::abs(ry)));
    float k = AreaKeepingScale(n);
    rx *= k;
    ry *= k;
    std::vector<Vector2> pts(static_cast<std::size_t>(n));
    float cr = std::cos(rotation), sr = std::sin(rotation);
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        float ex = std::cos(a) * rx, ey = std::sin(a) * ry;
        pts[std::size_t(i)] = {centre.x + ex * cr - ey * sr, centre.y + ex * sr + ey * cr};
    }
    return AddPolygon(pts);
}

Path& Path::AddRing(Vector2 centre, float innerRadius, float outerRadius) {
    AddCircle(centre, outerRadius);
    Path inner;
    inner.AddCircle(centre, innerRadius);
    std::vector<Vector2> pts = inner.contours_.front().points;
    // The inner circle is reversed so that its winding cancels the outer one's: inside it the sum
    // is 1 - 1 = 0, which Composite leaves unpainted.
    std::reverse(pts.begin(), pts.end());
    return AddPolygon(pts);
}

// Fewer than 3 sides are raised to 3. The vertices lie exactly on the radius, without the area
// correction that circles get.
Path& Path::AddRegularPolygon(Vector2 centre, float radius, int sides, float rotation) {
    std::vector<Vector2> pts;
    for (int i = 0; i < std::max(sides, 3); ++i) {
        float a = rotation + 2 * kPi * float(i) / float(std::max(sides, 3));
        pts.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    return AddPolygon(pts);
}

Path& Path::AddStar(Vector2 centre, float outerRadius, float innerRadius, int points, float rotation) {
    std::vector<Vector2> pts;
    // Outer and inner vertices alternate, so there are two per point: a five-pointed star has 10,
    // spaced 36 degrees apart, with the first on the outer radius. The even count lets the
    // alternation close up properly.
    int n = std::max(points, 2) * 2;
    for (int i = 0; i < n; ++i) {
        float a = rotation + 2 * kPi * float(i) / float(n);
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return AddPolygon(pts);
}

Path& Path::AddArc(Vector2 centre, float radius, float a0, float a1) {
    // The contour stays open and includes both end angles, hence n + 1 points. If a1 is below a0
    // the arc runs backwards.
    int n = CircleSegments(radius, a1 - a0);
    std::vector<Vector2> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    return AddPolygon(pts, false);
}

// Points are stored already transformed, so later changes to the transform have no effect. A
// mirroring transform also reverses the winding, which matters where the copy overlaps other
// contours.
Path& Path::Append(const Path& other, const Affine& transform) {
    for (const Contour& c : other.contours_) {
        Contour copy{{}, c.closed};
        copy.points.reserve(c.points.size());
        for (Vector2 p : c.points) copy.points.push_back(transform.Apply(p));
        contours_.push_back(std::move(copy));
    }
    return *this;
}

Path Path::MirroredOutline(const std::vector<Vector2>& halfOutline, float axisX) {
    std::vector<Vector2> pts = halfOutline;
    // The second half is walked backwards so that the outline goes on from where the first half
    // ended. With the axis at 0, (0,0), (3,1), (2,5), (0,6) gains (-2,5) and (-3,1). An end that
    // lies off the axis is mirrored too, giving a straight edge across it.
    for (std::size_t i = halfOutline.size(); i-- > 0;) {
        Vector2 p = halfOutline[i];
        bool onAxis = std::abs(p.x - axisX) < 1e-4f;
        bool endPoint = (i == 0 || i + 1 == halfOutline.size());
        if (onAxis && endPoint) continue;  // shared with the first half
        pts.push_back({2 * axisX - p.x, p.y});
    }
    Path path;
    path.AddPolygon(pts);
    return path;
}

bool Path::empty() const {
    for (const Contour& c : contours_) {
        if (!c.points.empty()) return false;
    }
    return true;
}

// The result is left, top, right, bottom in path units, before any canvas transform and without
// stroke width. A path with no points gives four zeros.
std::array<float, 4> Path::Bounds() const {
    std::array<float, 4> b{0, 0, 0, 0};
    bool first = true;
    for (const Contour& c : contours_) {
        for (Vector2 p : c.points) {
            if (first) {
                b = {p.x, p.y, p.x, p.y};
                first = false;
            }
            b[0] = std::min(b[0], p.x);
            b[1] = std::min(b[1], p.y);
            b[2] = std::max(b[2], p.x);
            b[3] = std::max(b[3], p.y);
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Paint

Paint::Paint(Color c) { Premultiply(c, solid_); }

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.p0_ = from;
    p.p1_ = to;
    p.BuildTable(std::move(stops));
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.p0_ = centre;
    // The floor on the radius keeps the division in AtPremul from being one by zero.
    p.radius_ = std::max(radius, 1e-4f);
    p.BuildTable(std::move(stops));
    return p;
}

Paint Paint::Shader(ShaderFn fn) {
    Paint p;
    p.kind_ = Kind::Shader;
    // Copies of the paint share one function object, just as copies of a gradient share its table.
    p.shader_ = std::make_shared<const ShaderFn>(std::move(fn));
    return p;
}

void Paint::BuildTable(std::vector<GradientStop> stops) {
    if (stops.empty()) stops.push_back({0, Color::clear()});
    // The sort is stable so that two stops with the same offset keep their given order, which is
    // how a sudden colour change is written: the first ends the left side and the second starts
    // the right.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
    auto table = std::make_shared<std::vector<float>>(std::size_t(kTableSize) * 4);
    // s is the last stop that t has passed. As t only rises, s only moves forward, and one walk
    // over the stops fills the whole table.
    std::size_t s = 0;
    for (int i = 0; i < kTableSize; ++i) {
        float t = float(i) / float(kTableSize - 1);
        while (s + 1 < stops.size() && stops[s + 1].offset < t) ++s;
        float a[4], b[4];
        Premultiply(stops[s].color, a);
        float mix = 0;
        if (t <= stops.front().offset) {
            Premultiply(stops.front().color, a);
            std::copy(a, a + 4, b);
        } else if (s + 1 >= stops.size()) {
            Premultiply(stops.back().color, a);
            std::copy(a, a + 4, b);
        } else {
            // Both colours are premultiplied before mixing, so a fade to a clear stop does not
            // pick up that stop's hidden colour. Between offsets 0.2 and 0.6, t = 0.3 gives a mix
            // of 0.25.
            Premultiply(stops[s + 1].color, b);
            float span = stops[s + 1].offset - stops[s].offset;
            mix = span > 1e-6f ? Clamp01((t - stops[s].offset) / span) : 1.0f;
        }
        for (int k = 0; k < 4; ++k) (*table)[std::size_t(i) * 4 + std::size_t(k)] = a[k] + (b[k] - a[k]) * mix;
    }
    table_ = std::move(table);
}

void Paint::AtPremul(Vector2 p, float out[4]) const {
    float t = 0;
    switch (kind_) {
        case Kind::Solid:
            std::copy(solid_, solid_ + 4, out);
            return;
        case Kind::Shader:
            Premultiply((*shader_)(p), out);
            return;
        case Kind::Linear: {
            Vector2 d = p1_ - p0_;
            float len2 = d.sqrMagnitude();
            // This is the projection of p on the line from p0_ to p1_: 0 at the start, 1 at the
            // end and the same for every point straight across. If the two ends coincide, the
            // first table entry is used everywhere.
            t = len2 > 1e-12f ? Vector2::Dot(p - p0_, d) / len2 : 0.0f;
            break;
        }
        case Kind::Radial:
            t = (p - p0_).magnitude() / radius_;
            break;
    }
    float f = Clamp01(t) * float(kTableSize - 1);
    // The index stops one short of the last entry so that the neighbour b exists. t = 1 gives f =
    // 255, i = 254 and m = 1, which is exactly the last entry; t = 0.5 gives halfway between
    // entries 127 and 128.
    int i = std::min(int(f), kTableSize - 2);
    float m = f - float(i);
    const float* a = &(*table_)[std::size_t(i) * 4];
    const float* b = a + 4;
    for (int k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * m;
}

Color Paint::At(Vector2 p) const {
    float c[4] = {0, 0, 0, 0};
    AtPremul(p, c);
    // Dividing by alpha turns the colour back into its straight form, so a fully transparent
    // result has to leave before that.
    if (c[3] <= 0) return Color::clear();
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3]};
}

// ---------------------------------------------------------------------------------------------
// VectorCanvas: drawing

VectorCanvas::VectorCanvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), px_(std::size_t(width_) * std::size_t(height_) * 4, 0.0f) {}

void VectorCanvas::Clear(Color c) {
    float p[4];
    Premultiply(c, p);
    for (std::size_t i = 0; i < px_.size(); i += 4) std::copy(p, p + 4, &px_[i]);
    // A clear to a visible colour makes the whole canvas ink; a transparent one leaves nothing for
    // a blur or a layer to process.
    dirty_ = p[3] > 0 ? IntRect{0, 0, width_, height_} : IntRect{};
}

void VectorCanvas::Touch(const IntRect& r) {
    if (r.empty()) return;
    // An empty box is replaced, not merged, because its leftover coordinates would stretch the new
    // one.
    if (dirty_.empty()) {
        dirty_ = r;
        return;
    }
    dirty_ = {std::min(dirty_.x0, r.x0), std::min(dirty_.y0, r.y0), std::max(dirty_.x1, r.x1),
              std::max(dirty_.y1, r.y1)};
}

void VectorCanvas::Fill(const Path& path, const Paint& paint, CanvasBlend mode) {
    std::vector<Polygon> polys;
    for (const Path::Contour& c : path.contours()) {
        // Fewer than three points enclose no area. Open contours are filled as though closed,
        // since Rasterize joins the last point to the first.
        if (c.points.size() < 3) continue;
        Polygon poly;
        poly.reserve(c.points.size());
        for (Vector2 p : c.points) poly.push_back(transform_.Apply(p));
        polys.push_back(std::move(poly));
    }
    Rasterize(polys, paint, mode);
}

void VectorCanvas::Stroke(const Path& path, float width, const Paint& paint, CanvasBlend mode, StrokeCap cap) {
    // Points are transformed first and widened afterwards in canvas pixels, so a line has one
    // thickness all along even when the transform stretches the axes differently.
    float hw = 0.5f * width * transform_.LengthScale();
    if (hw <= 0) return;
    std::vector<Polygon> polys;
    auto addCircle = [&](Vector2 c) {
        int n = CircleSegments(hw);
        float r = hw * AreaKeepingScale(n);
        Polygon circle(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            circle[std::size_t(i)] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        }
        polys.push_back(std::move(circle));
    };
    for (const Path::Contour& c : path.contours()) {
        std::vector<Vector2> pts;
        for (Vector2 p : c.points) {
            Vector2 q = transform_.Apply(p);
            // Points closer than 0.0001 pixel to the one before are dropped, since a segment of no
            // length has no direction to offset.
            if (pts.empty() || (q - pts.back()).sqrMagnitude() > 1e-8f) pts.push_back(q);
        }
        bool closed = c.closed && pts.size() > 2;
        // A contour that repeats its first point at the end would otherwise get a closing segment
        // of no length.
        if (closed && (pts.front() - pts.back()).sqrMagnitude() <= 1e-8f) pts.pop_back();
        if (pts.empty()) continue;
        // A path that comes down to a single point is drawn as a dot with round caps and not at
        // all with any other cap.
        if (pts.size() == 1) {
            if (cap == StrokeCap::Round) addCircle(pts[0]);
            continue;
        }
        std::size_t segments = closed ? pts.size() : pts.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            Vector2 n = (b - a).normalized();
            // The offset is the segment's direction turned a quarter and made half a width long. A
            // 4 wide line from (0,0) to (10,0) has off = (0,2) and corners (0,-2), (10,-2),
            // (10,2), (0,2).
            Vector2 off{-n.y * hw, n.x * hw};
            // Every piece runs the same way round, so overlaps add up instead of cancelling.
            polys.push_back({a - off, b - off, b + off, a + off});
        }
        // A disc at each inner point fills the wedge between neighbouring segments, so joins are
        // round whatever the cap. The ends of an open line get one only for round caps and
        // otherwise stop flat at the end point.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            bool end = !closed && (i == 0 || i + 1 == pts.size());
            if (!end || cap == StrokeCap::Round) addCircle(pts[i]);
        }
    }
    Rasterize(polys, paint, mode);
}

void VectorCanvas::FillCircle(Vector2 centre, float radius, const Paint& paint, CanvasBlend mode) {
    Fill(Path().AddCircle(centre, radius), paint, mode);
}

void VectorCanvas::FillEllipse(Vector2 centre, float rx, float ry, const Paint& paint, CanvasBlend mode) {
    Fill(Path().AddEllipse(centre, rx, ry), paint, mode);
}

void VectorCanvas::FillRing(Vector2 centre, float innerRadius, float outerRadius, const Paint& paint,
                            CanvasBlend mode) {
    Fill(Path().AddRing(centre, innerRadius, outerRadius), paint, mode);
}

void VectorCanvas::StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint, CanvasBlend mode) {
    float hw = width * 0.5f;
    // The line is made as a ring, so unlike Stroke its thickness is stretched along with the
    // transform. When half the width exceeds the radius, the hole closes: radius 1 and width 4
    // give a disc of radius 3.
    Fill(Path().AddRing(centre, std::max(radius - hw, 0.0f), radius + hw), paint, mode);
}

void VectorCanvas::StrokeArc(Vector2 centre, float radius, float a0, float a1, float width, const Paint& paint,
                             CanvasBlend mode, StrokeCap cap) {
    Stroke(Path().AddArc(centre, radius, a0, a1), width, paint, mode, cap);
}

void VectorCanvas::StrokeLine(Vector2 a, Vector2 b, float width, const Paint& paint, CanvasBlend mode,
                              StrokeCap cap) {
    Stroke(Path().MoveTo(a).LineTo(b), width, paint, mode, cap);
}

// ---------------------------------------------------------------------------------------------
// VectorCanvas: coverage

void VectorCanvas::Rasterize(const std::vector<Polygon>& polygons, const Paint& paint, CanvasBlend mode) {
    // Pieces of one stroke must share a winding sign; fills keep the caller's own directions.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Polygon& poly : polygons) {
        for (Vector2 p : poly) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // a degenerate transform draws nothing
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    // With no points at all the limits keep their starting values, and there is nothing to draw.
    if (minX > maxX) return;
    // Clamp in float first: a shape far off the canvas must not overflow the integer bounds.
    auto clampTo = [](float v, int limit) { return int(std::clamp(v, -1.0f, float(limit) + 1.0f)); };
    // The box is cut to the canvas, with one spare column and row after the shape: x from 2.3 to
    // 5.6 gives columns 2 to 6. Everything below works relative to its corner.
    IntRect r{std::max(0, clampTo(std::floor(minX), width_)), std::max(0, clampTo(std::floor(minY), height_)),
              std::min(width_, clampTo(std::ceil(maxX), width_) + 1), std::min(height_, clampTo(std::ceil(maxY), height_) + 1)};
    if (r.empty()) return;
    int w = r.x1 - r.x0, h = r.y1 - r.y0;
    // Two columns are added because an edge on the right border writes to cell w and also to w +
    // 1. Accumulate and Composite rely on the same row length.
    acc_.assign(std::size_t(w + 2) * std::size_t(h), 0.0f);
    for (const Polygon& poly : polygons) {
        for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
            Vector2 a = poly[i] - Vector2(float(r.x0), float(r.y0));
            Vector2 b = poly[(i + 1) % n] - Vector2(float(r.x0), float(r.y0));
            AccumulateClipped(a, b, r);
        }
    }
    Composite(r, paint, mode);
}

void VectorCanvas::AccumulateClipped(Vector2 p0, Vector2 p1, const IntRect& r) {
    float w = float(r.x1 - r.x0);
    if (p0.x >= 0 && p1.x >= 0 && p0.x <= w && p1.x <= w) {
        Accumulate(p0, p1, r);
        return;
    }
    // Split where the edge leaves the columns; parts outside become vertical edges on the border,
    // which keeps the winding of everything to their right unchanged.
    float cuts[2] = {2, 2};
    // The places where the edge crosses a border are kept as fractions of its length. With w = 10,
    // an edge from x = -5 to x = 15 is cut at 0.25 and 0.75 into a piece left of the box, one
    // inside and one to the right.
    int cutCount = 0;
    float dx = p1.x - p0.x;
    if (std::abs(dx) > 1e-12f) {
        for (float bound : {0.0f, w}) {
            float t = (bound - p0.x) / dx;
            if (t > 0 && t < 1) cuts[cutCount++] = t;
        }
    }
    if (cutCount == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
    float ts[4] = {0, cuts[0], cuts[1], 1};
    // The end goes straight after the last real cut, overwriting the filler value 2 when there are
    // fewer than two cuts.
    ts[cutCount + 1] = 1;
    int count = cutCount + 2;
    for (int i = 0; i + 1 < count; ++i) {
        Vector2 a = p0 + (p1 - p0) * ts[i];
        Vector2 b = p0 + (p1 - p0) * ts[i + 1];
        // After cutting, no piece lies on both sides of a border, so its middle tells which side
        // it is on. The clamps in the last case only take off rounding error.
        float mid = 0.5f * (a.x + b.x);
        if (mid <= 0) {
            a.x = b.x = 0;
        } else if (mid >= w) {
            a.x = b.x = w;
        } else {
            a.x = std::clamp(a.x, 0.0f, w);
            b.x = std::clamp(b.x, 0.0f, w);
        }
        Accumulate(a, b, r);
    }
}

// Signed-area accumulation: each edge adds, per row, the area it sweeps to its right into the
// cells it crosses; a running sum along the row then gives the winding-weighted coverage.
void VectorCanvas::Accumulate(Vector2 p0, Vector2 p1, const IntRect& r) {
    // A horizontal edge sweeps no area to its right, and it would make the slope below a division
    // by zero.
    if (std::abs(p0.y - p1.y) <= 1e-9f) return;
    const int stride = r.x1 - r.x0 + 2;
    const int h = r.y1 - r.y0;
    const float maxX = float(r.x1 - r.x0);
    float dir = 1;
    // Edges are walked by rising y, and dir remembers the original direction, so opposite sides of
    // a shape carry opposite signs and the running sum returns to zero behind it.
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    if (p1.y <= 0 || p0.y >= float(h)) return;
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    // An edge that begins above the box is moved along its slope to the point where it enters row
    // 0.
    if (p0.y < 0) x -= p0.y * dxdy;
    int yStart = std::max(0, int(std::floor(p0.y)));
    int yEnd = std::min(h, int(std::ceil(p1.y)));
    for (int y = yStart; y < yEnd; ++y) {
        float* row = &acc_[std::size_t(y) * std::size_t(stride)];
        // Only the part of the row that the edge spans counts: from y = 2.25 to 5, row 2 gets 0.75
        // and rows 3 and 4 get 1 each.
        float dy = std::min(float(y + 1), p1.y) - std::max(float(y), p0.y);
        float xnext = std::clamp(x + dxdy * dy, 0.0f, maxX);
        x = std::clamp(x, 0.0f, maxX);
        float d = dy * dir;
        float xa = std::min(x, xnext), xb = std::max(x, xnext);
        float x0floor = std::floor(xa);
        int x0i = int(x0floor);
        float x1ceil = std::ceil(xb);
        int x1i = int(x1ceil);
        if (x1i <= x0i + 1) {
            // The edge stays within one column here, and xmf is its average distance from the left
            // side. A vertical edge at x = 2.25 over a full row adds 0.75 to cell 2 and 0.25 to
            // cell 3, so the running sum reads 0.75 and then 1.
            float xmf = 0.5f * (x + xnext) - x0floor;
            row[x0i] += d - d * xmf;
            row[x0i + 1] += d * xmf;
        } else {
            // A slanted edge crosses several columns: s is the share of the row's height per
            // column, and a0 and am are the small triangles in the first and last ones. From x =
            // 0.5 to 2.5 the cells get 0.0625, 0.4375, 0.4375 and 0.0625. In each branch the
            // shares add up to d, so everything further right sees the full winding.
            float s = 1.0f / (xb - xa);
            float x0f = xa - x0floor;
            float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
            float x1f = xb - x1ceil + 1;
            float am = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1 - a0 - am);
            } else {
                float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
                float a2 = a1 + float(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1 - a2 - am);
            }
            row[x1i] += d * am;
        }
        x = xnext;
    }
}

void VectorCanvas::Composite(const IntRect& r, const Paint& paint, CanvasBlend mode) {
    const int w = r.x1 - r.x0, stride = w + 2;
    const bool solid = paint.kind() == Paint::Kind::Solid;
    // Paint is defined in the coordinates the shape was given in, so each pixel centre is taken
    // back through the transform before the paint is asked. A solid paint is the same everywhere
    // and is read once.
    const Affine inv = transform_.Inverse();
    float src[4];
    if (solid) paint.AtPremul({}, src);
    // The box starts inside out so that the first painted pixel sets all four sides. If none is
    // painted, Touch ignores it.
    IntRect touched{r.x1, r.y1, r.x0, r.y0};
    for (int y = r.y0; y < r.y1; ++y) {
        const float* row = &acc_[std::size_t(y - r.y0) * std::size_t(stride)];
        float sum = 0;
        for (int i = 0; i < w; ++i) {
            sum += row[i];
            // The absolute value lets either winding direction fill, and the cap makes overlapping
            // pieces count as one. The sum has to be updated before the skip below, because later
            // pixels build on it.
            float cov = std::min(1.0f, std::abs(sum));
            // Skipping almost nothing keeps the rounding left over in the sum from tinting pixels
            // and widening the dirty box.
            if (cov < kMinCoverage) continue;
            int x = r.x0 + i;
            if (!solid) paint.AtPremul(inv.Apply({float(x) + 0.5f, float(y) + 0.5f}), src);
            BlendPixel(At(x, y), src, cov, mode);
            touched = {std::min(touched.x0, x), std::min(touched.y0, y), std::max(touched.x1, x + 1),
                       std::max(touched.y1, y + 1)};
        }
    }
    // Erasing adds no ink, so the box need not grow; it does not shrink either, and may be larger
    // than what is left.
    if (mode != CanvasBlend::Erase) Touch(touched);
}

// ---------------------------------------------------------------------------------------------
// VectorCanvas: blur, glow, layers

void VectorCanvas::BlurRegion(IntRect r, int radius, int passes) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w <= 0 || h <= 0 || radius <= 0) return;
    // Pixels outside the region count as transparent, while the divisor is always the full window.
    // With radius 1 the row 0, 3, 0 becomes 1, 1, 1, but ink at the border fades.
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass) {
        // Horizontal: running window sum along each row.
        tmp_.resize(std::size_t(w) * 4);
        for (int y = r.y0; y < r.y1; ++y) {
            float* row = At(r.x0, y);
            // The row is overwritten as it is blurred, so the window has to read from a copy.
            std::copy(row, row + std::size_t(w) * 4, tmp_.begin());
            float sum[4] = {0, 0, 0, 0};
            for (int i = 0; i <= std::min(radius, w - 1); ++i) {
                for (int k = 0; k < 4; ++k) sum[k] += tmp_[std::size_t(i) * 4 + std::size_t(k)];
            }
            for (int i = 0; i < w; ++i) {
                for (int k = 0; k < 4; ++k) row[std::size_t(i) * 4 + std::size_t(k)] = sum[k] * norm;
                // One pixel enters the window and one leaves it at each step, so the cost does not
                // depend on the radius.
                int add = i + radius + 1, sub = i - radius;
                if (add < w) {
                    for (int k = 0; k < 4; ++k) sum[k] += tmp_[std::size_t(add) * 4 + std::size_t(k)];
                }
                if (sub >= 0) {
                    for (int k = 0; k < 4; ++k) sum[k] -= tmp_[std::size_t(sub) * 4 + std::size_t(k)];
                }
            }
        }
        // Vertical: one running sum per column, walking down the rows (cache friendly).
        std::vector<float>& src = blurSrc_;
        // The vertical half needs the finished horizontal result of all rows, since each row it
        // writes is still wanted by the windows of later ones.
        src.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            const float* row = At(r.x0, r.y0 + y);
            std::copy(row, row + std::size_t(w) * 4, src.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(w) * 4));
        }
        std::vector<float> sums(std::size_t(w) * 4, 0.0f);
        auto addRow = [&](int y, float sign) {
            const float* s = &src[std::size_t(y) * std::size_t(w) * 4];
            for (std::size_t i = 0; i < std::size_t(w) * 4; ++i) sums[i] += sign * s[i];
        };
        for (int y = 0; y <= std::min(radius, h - 1); ++y) addRow(y, 1);
        for (int y = 0; y < h; ++y) {
            float* row = At(r.x0, r.y0 + y);
            // Adding and subtracting floats can leave a sum slightly below zero, which must not
            // end up as negative colour or alpha.
            for (std::size_t i = 0; i < std::size_t(w) * 4; ++i) row[i] = std::max(0.0f, sums[i] * norm);
            if (y + radius + 1 < h) addRow(y + radius + 1, 1);
            if (y - radius >= 0) addRow(y - radius, -1);
        }
    }
}

void VectorCanvas::BoxBlur(float radius, int passes) {
    if (dirty_.empty() || passes <= 0) return;
    // The radius is shared out among the passes: 10 over 3 passes is 3 each, reaching 9 pixels in
    // all. Even a radius of 0 blurs by one pixel per pass.
    int each = std::max(1, int(std::lround(radius / float(passes))));
    int grow = each * passes;
    // The region grows by the full reach of the blur, because BlurRegion drops whatever would
    // spread past its edges; ink is then lost only at the border of the canvas.
    IntRect r{std::max(0, dirty_.x0 - grow), std::max(0, dirty_.y0 - grow), std::min(width_, dirty_.x1 + grow),
              std::min(height_, dirty_.y1 + grow)};
    BlurRegion(r, each, passes);
    dirty_ = r;
}

void VectorCanvas::Glow(float radius, float strength, Color tint, int passes) {
    if (dirty_.empty() || passes <= 0) return;
    int each = std::max(1, int(std::lround(radius / float(passes))));
    int grow = each * passes;
    IntRect r{std::max(0, dirty_.x0 - grow), std::max(0, dirty_.y0 - grow), std::min(width_, dirty_.x1 + grow),
              std::min(height_, dirty_.y1 + grow)};
    const std::size_t rowFloats = std::size_t(r.x1 - r.x0) * 4;
    // The sharp picture is saved before the blur overwrites it, as it is laid back on top at the
    // end.
    std::vector<float> keep(rowFloats * std::size_t(r.y1 - r.y0));
    for (int y = r.y0; y < r.y1; ++y) {
        const float* row = At(r.x0, y);
        std::copy(row, row + rowFloats, keep.begin() + std::ptrdiff_t(rowFloats * std::size_t(y - r.y0)));
    }
    BlurRegion(r, each, passes);
    dirty_ = r;
    float t[4] = {tint.r * strength, tint.g * strength, tint.b * strength, tint.a * strength};
    for (int y = r.y0; y < r.y1; ++y) {
        float* d = At(r.x0, y);
        const float* o = &keep[rowFloats * std::size_t(y - r.y0)];
        for (int i = 0; i < r.x1 - r.x0; ++i, d += 4, o += 4) {
            // The blur is tinted and put under the saved pixel, showing through only by 1 - o[3].
            // A blurred alpha of 0.25 at strength 2 gives ga = 0.5; beneath a pixel of alpha 0.5
            // that adds 0.25, making 0.75. Glow colour is held to ga so that a high strength
            // cannot push it above its own alpha.
            float ga = std::min(1.0f, d[3] * t[3]);
            for (int k = 0; k < 3; ++k) d[k] = o[k] + std::min(d[k] * t[k], ga) * (1 - o[3]);
            d[3] = o[3] + ga * (1 - o[3]);
        }
    }
}

void VectorCanvas::Draw(const VectorCanvas& layer, CanvasBlend mode, float opacity) { DrawAt(layer, 0, 0, mode, opacity); }

void VectorCanvas::DrawAt(const VectorCanvas& layer, int ox, int oy, CanvasBlend mode, float opacity) {
    // The layer's dirty box, moved by the offset and cut to this canvas, is all that is read. The
    // offset is in whole pixels, and transform_ plays no part.
    IntRect r{std::max(layer.dirty_.x0 + ox, 0), std::max(layer.dirty_.y0 + oy, 0), std::min(layer.dirty_.x1 + ox, width_),
              std::min(layer.dirty_.y1 + oy, height_)};
    if (layer.dirty_.empty() || r.empty() || opacity <= 0) return;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const float* s = layer.At(x - ox, y - oy);
            // Colour is tested along with alpha, so a pixel that holds light but no alpha is still
            // drawn.
            if (s[3] <= 0 && s[0] <= 0 && s[1] <= 0 && s[2] <= 0) continue;
            BlendPixel(At(x, y), s, opacity, mode);
        }
    }
    // The whole overlap is marked, including pixels that were skipped, so the box can be larger
    // than the ink.
    if (mode != CanvasBlend::Erase) Touch(r);
}

Color VectorCanvas::Pixel(int x, int y) const {
    // Positions off the canvas read as clear, so callers may probe past the edges. Elsewhere the
    // stored colour is divided by alpha and clamped into straight form.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const float* p = At(x, y);
    float a = Clamp01(p[3]);
    if (a <= 0) return Color::clear();
    return {Clamp01(p[0] / a), Clamp01(p[1] / a), Clamp01(p[2] / a), a};
}

float VectorCanvas::Alpha(int x, int y) const { return Pixel(x, y).a; }

Bitmap VectorCanvas::ToBitmap() const {
    Bitmap out;
    ToBitmap(out);
    return out;
}

void VectorCanvas::ToBitmap(Bitmap& out) const {
    out.width = width_;
    out.height = height_;
    // The caller's bitmap is resized and then fully overwritten, so one bitmap can be used again
    // and again without being cleared.
    out.pixels.resize(std::size_t(width_) * std::size_t(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* p = At(x, y);
            float a = Clamp01(p[3]);
            // An alpha that would round to byte 0 is written as a zero pixel: 0.001 * 255 is
            // 0.255, below 0.5. This also keeps the divisions away from an alpha of 0.
            out.At(x, y) = a * 255.0f < 0.5f ? 0u : PackRGBA(ToByte(p[0] / a), ToByte(p[1] / a), ToByte(p[2] / a), ToByte(a));
        }
    }
}

}  // namespace af
