#pragma once
// The bloom's small blur steps done on the CPU, sampling as a GL draws a scaled copy: a linear filter
// with texel centres at half-texel positions and edges clamped, a pixel drawn when its centre lies in
// the copy's rectangle, each copy's colour rounded to 8 bits and added with saturation. A software GL
// pays each render target that samples the one before by finishing it and waking its threads again,
// which on targets of a few thousand pixels costs far more than the pixels; here they cost a few adds.
#include <cstdint>
#include <vector>

namespace af {

// An opaque 0xAARRGGBB picture, rows top to bottom.
struct GlowImage {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    void Reset(int width, int height);  // opaque black, as a cleared target
};

// Adds to `target` the whole of `source` drawn over a rectangle the target's size placed at (dx, dy),
// its colour multiplied by colorMod / 255 (the texture colour modulation of an additive copy).
void AddScaledCopy(const GlowImage& source, GlowImage& target, float dx, float dy, int colorMod);

// Halves `source` into `target` (target's size set by the caller) by four copies three quarters of a
// target pixel apart at a quarter strength each: a small tent blur at this size.
void BlurDown(const GlowImage& source, GlowImage& target);

}  // namespace af
