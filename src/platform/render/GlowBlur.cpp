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

// Red and blue of a pixel spread 32 bits apart, so one multiply weighs both: a filtered channel needs
// 24 bits before rounding (an 8-bit texel times two weights of at most 256), and lanes 32 bits apart
// never carry into each other.
uint64_t RedBlue(uint32_t p) { return (p & 0xFFu) | (uint64_t(p & 0xFF0000u) << 16); }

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
    // A glow's picture is mostly black, and black adds nothing: rows and columns that read only black
    // texels are skipped, which leaves the same picture.
    std::vector<uint8_t> rowLit(size_t(source.h));
    for (int y = 0; y < source.h; ++y) {
        uint32_t any = 0;
        const uint32_t* row = &source.pixels[size_t(y) * size_t(source.w)];
        for (int x = 0; x < source.w; ++x) any |= row[x];
        rowLit[size_t(y)] = (any & 0xFFFFFFu) != 0;
    }
    // The filter weighs the two rows first, column by column (no rounding yet, so the result is the
    // one a texel-by-texel filter gives), and then the two columns each pixel reads: a stretched copy
    // reads each column pair for several pixels, and weighs the rows once for all of them.
    std::vector<uint64_t> redBlue(size_t(source.w));
    std::vector<uint32_t> green(size_t(source.w));
    for (int y = 0; y < target.h; ++y) {
        const Tap& row = rows[size_t(y)];
        if (!row.inside || !(rowLit[size_t(row.a)] | rowLit[size_t(row.b)])) continue;
        const uint32_t* top = &source.pixels[size_t(row.a) * size_t(source.w)];
        const uint32_t* bottom = &source.pixels[size_t(row.b) * size_t(source.w)];
        for (int x = 0; x < source.w; ++x) {
            redBlue[size_t(x)] = RedBlue(top[x]) * (256 - row.t) + RedBlue(bottom[x]) * row.t;
            green[size_t(x)] = ((top[x] >> 8) & 0xFFu) * (256 - row.t) + ((bottom[x] >> 8) & 0xFFu) * row.t;
        }
        uint32_t* out = &target.pixels[size_t(y) * size_t(target.w)];
        for (int x = 0; x < target.w; ++x) {
            const Tap& col = columns[size_t(x)];
            if (!col.inside) continue;
            const uint64_t rbA = redBlue[size_t(col.a)], rbB = redBlue[size_t(col.b)];
            const uint32_t gA = green[size_t(col.a)], gB = green[size_t(col.b)];
            if ((rbA | rbB | gA | gB) == 0) continue;
            const uint64_t rb = rbA * (256 - col.t) + rbB * col.t + 0x0000800000008000u;
            const uint32_t g = (gA * (256 - col.t) + gB * col.t + 32768u) >> 16;
            const uint32_t p = out[x];
            out[x] = 0xFF000000u | std::min(scaled[(rb >> 48) & 0xFFu] + ((p >> 16) & 0xFFu), 255u) << 16 |
                     std::min(scaled[g] + ((p >> 8) & 0xFFu), 255u) << 8 |
                     std::min(scaled[(rb >> 16) & 0xFFu] + (p & 0xFFu), 255u);
        }
    }
}

namespace {
// The four copies of a halving at exactly 2:1, each sample worked out once. Shifted half a pixel, a
// copy's filter weighs a 2x2 block of texels equally: its sample is the block's mean, rounded, and
// target pixel x reads the column pairs (2x - 1, 2x) and (2x + 1, 2x + 2), the pixel to its right the
// second of those again. So the blocks are weighed once each and every pixel sums four of them, with
// the same rounding and the same edges as the copies drawn one by one (the first pair's missing texel
// clamped onto the first, the last column and row reached by one copy only).
void HalveEvenly(const GlowImage& source, GlowImage& target) {
    const int w = target.w, h = target.h;
    uint32_t quarter[1021];  // round(mean * 64 / 255) for every sum of four texels, its mean rounded
    for (uint32_t sum = 0; sum < 1021; ++sum) quarter[sum] = (((sum + 2) >> 2) * 64 + 127) / 255;
    // Each block's sample, its channels ten bits apart so four of them add without carrying.
    std::vector<uint32_t> blocks(size_t(w) * size_t(h));
    for (int j = 0; j < h; ++j) {
        const uint32_t* top = &source.pixels[size_t(std::max(2 * j - 1, 0)) * size_t(source.w)];
        const uint32_t* bottom = &source.pixels[size_t(2 * j) * size_t(source.w)];
        uint32_t* out = &blocks[size_t(j) * size_t(w)];
        for (int i = 0; i < w; ++i) {
            const size_t a = size_t(std::max(2 * i - 1, 0)), b = size_t(2 * i);
            const uint32_t any = top[a] | top[b] | bottom[a] | bottom[b];
            if ((any & 0xFFFFFFu) == 0) {
                out[i] = 0;
                continue;
            }
            const uint64_t rb = RedBlue(top[a]) + RedBlue(top[b]) + RedBlue(bottom[a]) + RedBlue(bottom[b]);
            auto green = [](uint32_t p) { return (p >> 8) & 0xFFu; };
            const uint32_t g = green(top[a]) + green(top[b]) + green(bottom[a]) + green(bottom[b]);
            out[i] = quarter[rb >> 32] << 20 | quarter[g] << 10 | quarter[rb & 0xFFFFFFFFu];
        }
    }
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &blocks[size_t(y) * size_t(w)];
        const uint32_t* below = y + 1 < h ? row + w : nullptr;
        uint32_t* out = &target.pixels[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            uint32_t sum = row[x];
            if (x + 1 < w) sum += row[x + 1];
            if (below) sum += below[x] + (x + 1 < w ? below[x + 1] : 0);
            if (sum == 0) continue;
            out[x] = 0xFF000000u | std::min((sum >> 20) & 0x3FFu, 255u) << 16 |
                     std::min((sum >> 10) & 0x3FFu, 255u) << 8 | std::min(sum & 0x3FFu, 255u);
        }
    }
}
}  // namespace

void BlurDown(const GlowImage& source, GlowImage& target) {
    target.Reset(target.w, target.h);
    if (kBlurReach == 0.5f && target.w > 0 && target.h > 0 && source.w == 2 * target.w && source.h == 2 * target.h) {
        HalveEvenly(source, target);
        return;
    }
    for (float dx : {-kBlurReach, kBlurReach})
        for (float dy : {-kBlurReach, kBlurReach}) AddScaledCopy(source, target, dx, dy, 64);
}

void GlowFromBrightPass(GlowImage& picture, GlowImage& wide, GlowImage& wider, int widerMod) {
    wide.w = std::max(picture.w / 2, 1), wide.h = std::max(picture.h / 2, 1);
    wider.w = std::max(wide.w / 2, 1), wider.h = std::max(wide.h / 2, 1);
    BlurDown(picture, wide);
    BlurDown(wide, wider);
    picture.Reset(picture.w, picture.h);
    AddScaledCopy(wide, picture, 0, 0, 255);
    AddScaledCopy(wider, picture, 0, 0, widerMod);
}

}  // namespace af
