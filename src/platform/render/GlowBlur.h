#pragma once
// The bloom's small blur steps done on the CPU, sampling as a GL draws a scaled copy: a linear filter
// with texel centres at half-texel positions and edges clamped, a pixel drawn when its centre lies in
// the copy's rectangle, each copy's colour rounded to 8 bits and added with saturation. A software GL
// pays each render target that samples the one before by finishing it and waking its threads again,
// which on targets of a few thousand pixels costs far more than the pixels; here they cost a few adds.
#include <cstdint>
#include <vector>

namespace af {

// How far, in target pixels, each of a halving's four copies is shifted. At half a pixel each copy's
// filter blends two neighbouring source texels equally, so the four together weigh the 4x4 texels
// about a target pixel's own 2x2 evenly. (Three quarters of a pixel fell on whole texels and read only
// the outer two of each four: the halving picked texels instead of blurring them, and the glow kept
// the blocky shape of what it was picked from.)
constexpr float kBlurReach = 0.5f;

// An opaque 0xAARRGGBB picture, rows top to bottom.
struct GlowImage {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    void Reset(int width, int height);  // opaque black, as a cleared target
};

// Adds to `target` the whole of `source` drawn over a rectangle the target's size placed at (dx, dy),
// its colour multiplied by colorMod / 255 (the texture colour modulation of an additive copy).
void AddScaledCopy(const GlowImage& source, GlowImage& target, float dx, float dy, int colorMod);

// Halves `source` into `target` (target's size set by the caller) by four copies half a target pixel
// either side at a quarter strength each: every target pixel averages the 4x4 source texels about
// its own 2x2, a small even blur at this size.
void BlurDown(const GlowImage& source, GlowImage& target);

// Turns the bright pass in `picture` into the glow at the same size: blurred down to half and quarter
// of it (into `wide` and `wider`), and both scaled back up into `picture`, the smaller at
// widerMod / 255. The screen pass stretches the glow with a linear filter, whose slopes are straight
// between texels: stretched eight times, a small light's glow showed the texel grid as a square with
// facets; at the bright pass's size it is stretched four times and stays round.
void GlowFromBrightPass(GlowImage& picture, GlowImage& wide, GlowImage& wider, int widerMod);

}  // namespace af
