/*
 * Marks each texel brighter than a floor and keeps running totals, so a question about any
 * rectangle takes the same four reads whatever its size. Build fills the table, and AnyLit widens
 * a range of texture coordinates to whole texels for Count. Before a Build, AnyLit answers false.
 */
#include "platform/render/LitTexels.h"

#include <algorithm>
#include <cmath>

namespace af {

void LitTexels::Build(const uint32_t* pixels, int w, int h, int floor) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    sums_.assign(size_t(w_ + 1) * size_t(h_ + 1), 0);
    const int stride = w_ + 1;
    const uint32_t above = uint32_t(std::clamp(floor, 0, 255));
    for (int y = 0; y < h_; ++y) {
        int row = 0;
        for (int x = 0; x < w_; ++x) {
            const uint32_t p = pixels[size_t(y) * size_t(w_) + size_t(x)];
            row += ((p >> 16) & 0xFFu) > above || ((p >> 8) & 0xFFu) > above || (p & 0xFFu) > above;
            // Row 0 and column 0 stay zero, so Count needs no special case at the picture's edge.
            sums_[size_t(y + 1) * stride + size_t(x + 1)] = sums_[size_t(y) * stride + size_t(x + 1)] + row;
        }
    }
}

int LitTexels::Count(int x0, int y0, int x1, int y1) const {
    const size_t stride = size_t(w_ + 1);
    return sums_[size_t(y1 + 1) * stride + size_t(x1 + 1)] - sums_[size_t(y0) * stride + size_t(x1 + 1)] -
           sums_[size_t(y1 + 1) * stride + size_t(x0)] + sums_[size_t(y0) * stride + size_t(x0)];
}

bool LitTexels::AnyLit(float u0, float v0, float u1, float v1) const {
    if (w_ == 0 || h_ == 0) return false;
    // A filtered sample at texel coordinate t blends texels floor(t - 0.5) and the one after it.
    auto first = [](float c, int n) { return std::clamp(int(std::floor(c * float(n) - 0.5f)), 0, n - 1); };
    // With n = 8 and c = 0.5 the product less a half is 3.5, giving texels 3 and 4.
    auto last = [](float c, int n) { return std::clamp(int(std::floor(c * float(n) - 0.5f)) + 1, 0, n - 1); };
    const int x0 = first(std::min(u0, u1), w_), x1 = last(std::max(u0, u1), w_);
    const int y0 = first(std::min(v0, v1), h_), y1 = last(std::max(v0, v1), h_);
    return Count(x0, y0, x1, y1) > 0;
}

}  // namespace af
