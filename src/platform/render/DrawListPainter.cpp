#include "platform/render/DrawListPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace af {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_BlendMode ToSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Texture* MakeMissingTexture(SDL_Renderer* renderer) {
    // Magenta and black checks: impossible to mistake for real art.
    Bitmap checks(kMissingPageSize, kMissingPageSize);
    for (int y = 0; y < checks.height; ++y)
        for (int x = 0; x < checks.width; ++x)
            checks.Set(x, y, ((x / 2 + y / 2) % 2) ? Rgba8{0, 0, 0, 255} : Rgba8{255, 0, 255, 255});
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, checks.width,
                                       checks.height);
    if (t) SDL_UpdateTexture(t, nullptr, checks.pixels.data(), checks.pitch());
    return t;
}
}  // namespace

PageTextures::PageTextures(SDL_Renderer* renderer) : renderer_(renderer) { missing_ = MakeMissingTexture(renderer); }

PageTextures::~PageTextures() {
    Release();
    if (missing_) SDL_DestroyTexture(missing_);
}

void PageTextures::Release() {
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
    pages_.clear();
}

void PageTextures::Sync(const SpriteLibrary& library) {
    if (library.revision() == revision_) return;
    revision_ = library.revision();
    Release();
    for (const Bitmap& page : library.pages()) {
        SDL_Texture* t = nullptr;
        if (!page.empty())
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width, page.height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, page.pixels.data(), page.pitch());
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        } else {
            Debug::Log("Renderer: could not upload an atlas page of " + std::to_string(page.width) + "x" +
                       std::to_string(page.height) + ": " + SDL_GetError() + "; its sprites show as stand-ins");
        }
        pages_.push_back(t);
    }
    ++uploads_;
}

SDL_Texture* PageTextures::Get(int page) const {
    if (page == kWhitePage) return nullptr;
    if (page >= 0 && page < static_cast<int>(pages_.size()) && pages_[size_t(page)]) return pages_[size_t(page)];
    return missing_;
}

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, PageTextures& pages, TextCache& text)
    : renderer_(renderer), pages_(pages), text_(text) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
DrawListPainter::~DrawListPainter() = default;

void DrawListPainter::Paint(const DrawList& list, PaintStats& stats) {
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Geometry)
            PaintGeometry(list, c, stats);
        else
            PaintText(c, stats);
    }
}

void DrawListPainter::PaintGeometry(const DrawList& list, const DrawCommand& c, PaintStats& stats) {
    if (c.vertexCount < 3) return;
    const auto& source = list.vertices();
    scratch_.resize(c.vertexCount);
    SDL_Vertex* out = scratch_.data();
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = source[c.firstVertex + i];
        out[i].position = {v.position.x, v.position.y};
        out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_Texture* texture = pages_.Get(c.page);
    if (texture && software_) BreakTurnedRectangles(out, c.vertexCount);
    if (texture)
        SDL_SetTextureBlendMode(texture, ToSdl(c.blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(c.blend));
    SDL_RenderGeometry(renderer_, texture, out, static_cast<int>(c.vertexCount), nullptr, 0);
    ++stats.geometryCalls;
    stats.vertices += static_cast<int>(c.vertexCount);
}

// SDL's software renderer copies two triangles that make an axis-aligned rectangle as a plain
// rectangle blit, which ignores a picture turned a quarter turn inside it (a sprite at 90 degrees draws
// upright). Moving one corner of such a triangle by a hundredth of a pixel sends it down the triangle
// path, which maps the picture properly.
void DrawListPainter::BreakTurnedRectangles(SDL_Vertex* v, uint32_t count) const {
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        const SDL_FPoint p0 = v[i].position, p1 = v[i + 1].position, p2 = v[i + 2].position;
        const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p2.x - p0.x, e2y = p2.y - p0.y;
        const float det = e1x * e2y - e1y * e2x;
        if (std::fabs(det) < 1e-6f) continue;
        const float du1 = v[i + 1].tex_coord.x - v[i].tex_coord.x, du2 = v[i + 2].tex_coord.x - v[i].tex_coord.x;
        const float dudx = (du1 * e2y - du2 * e1y) / det, dudy = (du2 * e1x - du1 * e2x) / det;
        if (std::fabs(dudy) > std::fabs(dudx)) v[i].position.x += 0.01f;
    }
}

void DrawListPainter::PaintText(const DrawCommand& c, PaintStats& stats) {
    const TextCache::Entry* e = text_.Get(c.text, static_cast<int>(std::lround(c.fontSize)), c.align);
    if (!e) return;
    const float left = std::min(c.boxMin.x, c.boxMax.x), right = std::max(c.boxMin.x, c.boxMax.x);
    const float top = std::min(c.boxMin.y, c.boxMax.y), bottom = std::max(c.boxMin.y, c.boxMax.y);
    const float w = float(e->width), h = float(e->height);
    float x = c.align == TextAlign::Left    ? left
              : c.align == TextAlign::Right ? right - w
                                            : (left + right - w) * 0.5f;
    float y = c.verticalCenter ? (top + bottom - h) * 0.5f : top;
    // Whole pixels keep the glyphs crisp: the texture is drawn at its own size.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
    ++stats.textCalls;
}

}  // namespace af
