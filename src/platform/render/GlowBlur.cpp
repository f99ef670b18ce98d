#include "platform/render/GlowBlur.h"

#include <algorithm>
#include <cmath>

namespace af {
namespace {
// Where one target column (or row) samples: the two source texels and the second one's weight in
// 256ths (a software GL filters 8-bit texels with 8-bit weights too), or `inside` false when the pixel's
// centre misses the copy's rectangle.
struct Tap {
    bool inside = false;
    int a = 0, b = 0;
    uint32_t t = 0;
};

std::vector<Tap> Taps(int targetSize, int sourceSize, float offset) {
    std::vector<Tap> taps(size_t(std::max(targetSize, 0)));
    const float scale = float(sourceSize) / float(std::max(targetSize, 1));
    for (int i = 0; i < targetSize; ++i) {
        const float centre = float(i) + 0.5f;
        Tap& tap = taps[size_t(i)];
        // GL's fill rule: the left edge is in, the right edge out.
        tap.inside = centre >= offset && centre < offset + float(targetSize);
        const float s = (centre - offset) * scale - 0.5f;  // in texels, texel centres on whole numbers
        const float first = std::floor(s);
        tap.t = uint32_t(std::clamp(std::lround((s - first) * 256.f), 0L, 256L));
        tap.a = std::clamp(int(first), 0, sourceSize - 1);
        tap.b = std::clamp(int(first) + 1, 0, sourceSize - 1);
    }
    return taps;
}

// The filtered sample of one channel, rounded to 8 bits.
uint32_t Filter(uint32_t topA, uint32_t topB, uint32_t bottomA, uint32_t bottomB, uint32_t tx, uint32_t ty,
                int shift) {
    auto c = [shift](uint32_t p) { return (p >> shift) & 0xFFu; };
    const uint32_t top = c(topA) * (256 - tx) + c(topB) * tx;
    const uint32_t bottom = c(bottomA) * (256 - tx) + c(bottomB) * tx;
    return (top * (256 - ty) + bottom * ty + 32768u) >> 16;
}
}  // namespace

void GlowImage::Reset(int width, int height) {
    w = std::max(width, 0);
    h = std::max(height, 0);
    pixels.assign(size_t(w) * size_t(h), 0xFF000000u);
}

void AddScaledCopy(const GlowImage& source, GlowImage& target, float dx, float dy, int colorMod) {
    if (source.w == 0 || source.h == 0) return;
    const std::vector<Tap> columns = Taps(target.w, source.w, dx), rows = Taps(target.h, source.h, dy);
    // The sample times the colour, rounded, for every 8-bit sample.
    const uint32_t k = uint32_t(std::clamp(colorMod, 0, 255));
    uint32_t scaled[256];
    for (uint32_t v = 0; v < 256; ++v) scaled[v] = (v * k + 127) / 255;
    for (int y = 0; y < target.h; ++y) {
        const Tap& row = rows[size_t(y)];
        if (!row.inside) continue;
        const uint32_t* top = &source.pixels[size_t(row.a) * size_t(source.w)];
        const uint32_t* bottom = &source.pixels[size_t(row.b) * size_t(source.w)];
        uint32_t* out = &target.pixels[size_t(y) * size_t(target.w)];
        for (int x = 0; x < target.w; ++x) {
            const Tap& col = columns[size_t(x)];
            if (!col.inside) continue;
            uint32_t sum = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const uint32_t sample =
                    Filter(top[col.a], top[col.b], bottom[col.a], bottom[col.b], col.t, row.t, shift);
                sum |= std::min(scaled[sample] + ((out[x] >> shift) & 0xFFu), 255u) << shift;
            }
            out[x] = sum;
        }
    }
}

void BlurDown(const GlowImage& source, GlowImage& target) {
    target.Reset(target.w, target.h);
    for (float dx : {-0.75f, 0.75f})
        for (float dy : {-0.75f, 0.75f}) AddScaledCopy(source, target, dx, dy, 64);
}

}  // namespace af
