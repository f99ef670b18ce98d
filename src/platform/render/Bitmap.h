#pragma once
// An RGBA8 image in memory, the hand-over format between the art generator, the atlas packer and
// the renderer.
//
// Pixels use STRAIGHT (not premultiplied) alpha, so a texture made from them blends correctly with
// SDL's ordinary SDL_BLENDMODE_BLEND and SDL_BLENDMODE_ADD. Each uint32_t holds the bytes R, G, B, A
// in that order in memory, which is SDL_PIXELFORMAT_RGBA32 on every host; build and read pixels
// with PackRGBA / the channel helpers rather than by shifting, so the byte order stays right on a
// big-endian machine too. Row 0 is the top of the image.
#include <bit>
#include <cstdint>
#include <vector>

namespace af {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

constexpr std::uint32_t PackRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16) | (std::uint32_t(a) << 24);
    } else {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(a);
    }
}

constexpr Rgba8 UnpackRGBA(std::uint32_t p) {
    if constexpr (std::endian::native == std::endian::little) {
        return {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16), std::uint8_t(p >> 24)};
    } else {
        return {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
    }
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row-major, top row first

    Bitmap() = default;
    Bitmap(int w, int h, std::uint32_t fill = 0)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(std::size_t(width) * std::size_t(height), fill) {}

    bool empty() const { return width == 0 || height == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    Rgba8 Get(int x, int y) const { return UnpackRGBA(At(x, y)); }
    void Set(int x, int y, Rgba8 c) { At(x, y) = PackRGBA(c.r, c.g, c.b, c.a); }
    // Size of the pixel data in bytes per row, as SDL_CreateRGBSurfaceWithFormatFrom wants it.
    int pitch() const { return width * 4; }
};

}  // namespace af
