#pragma once
// Which texels of a small picture are lit (a colour above a floor), kept as a summed table so that
// "is anything lit under this part of the picture" costs four look-ups. The renderer reads its glow
// back on a software GL and skips the parts of the screen the glow leaves black: adding black changes
// no pixel, and every pixel a software GL does not touch is CPU time saved.
#include <cstdint>
#include <vector>

namespace af {

class LitTexels {
public:
    // `pixels` are w x h, 0xAARRGGBB, rows top to bottom; alpha does not count. A texel is lit when one
    // of its colour channels is above `floor` (0: anything but black).
    void Build(const uint32_t* pixels, int w, int h, int floor = 0);
    // Whether a linearly filtered sample anywhere in u0..u1 x v0..v1 (texture coordinates, 0..1) can
    // read a lit texel: the rectangle's texels and the neighbours a filter blends in.
    bool AnyLit(float u0, float v0, float u1, float v1) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int Count(int x0, int y0, int x1, int y1) const;  // lit texels in x0..x1 x y0..y1, inclusive
    int w_ = 0, h_ = 0;
    std::vector<int> sums_;  // (w + 1) x (h + 1): lit texels above and left of each corner
};

}  // namespace af
