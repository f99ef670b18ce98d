#include "platform/render/PostProcessor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Bitmap.h"

namespace af {
namespace {
constexpr int kVignetteSize = 128;
// Cells of the lens mesh. A rasteriser shades the pixels along every triangle edge for both triangles,
// so a finer mesh costs more the finer it gets (at 32x18 cells a software GL paid 60 % over a plain
// full-screen copy); at this size the bend stays within a quarter of a pixel of the exact curve and the
// rim's darkening within two levels of 255.
constexpr int kLensColumns = 24, kLensRows = 14;
// SDL's software rasteriser works a textured triangle out in 32-bit integers: texture coordinate
// (in texels) times twice the cell's width times twice its height. Past 2^31 it wraps and reads
// outside the picture (a 7000x7000 frame crashed), so large frames get a finer mesh: cells small
// enough that the product stays under half that, whatever size the frame is.
constexpr double kRasterLimit = 1073741824.0;  // 2^30

// How many times finer than kLensColumns x kLensRows the mesh must be for this frame.
int LensSubdivision(int outW, int outH) {
    const double w = std::max(outW, 1), h = std::max(outH, 1);
    const double cellArea = (w / kLensColumns) * (h / kLensRows);
    const double product = std::max(w, h) * 4 * cellArea;
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(product / kRasterLimit))));
}
// A software GL shades in 4x4 blocks, and a block that a triangle only partly covers is shaded whole,
// by each triangle that touches it. Cell edges on multiples of this many pixels fall between blocks, so
// the only blocks shaded twice are along the cells' diagonals (at 800x600 the even cells' edges crossed
// about a sixth of the blocks). The picture coordinates are computed at the moved corners, so the bend
// stays within 0.05 px of what even cells give. Only where cells are several times larger than this,
// so small frames keep evenly sized cells.
constexpr int kCellAlign = 8;
// A glow texel this dim or dimmer (every channel) adds at most one level wherever it lands: it is
// weighted by the bloom's intensity (0.9) and the rim's darkening, and the filter blends it with black
// neighbours. Most of a gameplay frame's glow is of that level (the faint halo of the stars and the
// nebula, about three quarters of the lit cells), so cells that hold nothing brighter are left out.
constexpr int kFaintGlow = 1;
// The wider blur counts a little less when added to the wide one, so the glow hugs what makes it.
constexpr float kWiderWeight = 0.85f;

// Where the edge between cell `i - 1` and cell `i` of `cells` lies on a side of `size` pixels.
int CellEdge(int i, int cells, int size) {
    const int64_t even = (int64_t(i) * size + cells / 2) / cells;  // whole pixels, as evenly as that goes
    if (i == 0 || i == cells || size < cells * kCellAlign * 4) return int(even);
    return int(std::min<int64_t>((even + kCellAlign / 2) / kCellAlign * kCellAlign, size));
}

// How much the lens intensity bends the picture, and how dark the rim gets per unit of intensity.
constexpr float kLensStrength = 0.4f;
constexpr float kVignetteStrength = 1.8f;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// How dark the rim is at a point of the frame (u, v in 0..1): nothing in the middle, rising smoothly to
// full at the corners, along ellipses that follow the screen's shape.
float RimShape(float u, float v) {
    const float dx = u * 2 - 1, dy = v * 2 - 1;
    const float r = std::sqrt((dx * dx + dy * dy) * 0.5f);  // 1 at the corners
    const float f = std::clamp((r - 0.3f) / 0.7f, 0.f, 1.f);
    return f * f * (3 - 2 * f);
}

float RimDarkness(const VignetteSettings& v) {
    return v.enabled ? std::clamp(v.intensity * kVignetteStrength * v.color.a, 0.f, 1.f) : 0.f;
}

bool IsBlack(Color c) { return c.r < 0.004f && c.g < 0.004f && c.b < 0.004f; }

// White with the rim's shape as alpha, for a vignette of another colour than black.
SDL_Texture* MakeVignette(SDL_Renderer* renderer) {
    Bitmap b(kVignetteSize, kVignetteSize);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.Set(x, y, {255, 255, 255, ToByte(RimShape((x + 0.5f) / b.width, (y + 0.5f) / b.height))});
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, b.pixels.data(), b.pitch());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void ClearOpaqueBlack(SDL_Renderer* r) {
    // Opaque, because adding a copy of this target later weighs its colour by its alpha.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}
}  // namespace

PostProcessor::PostProcessor(SDL_Renderer* renderer, bool cpuRasterizer)
    : renderer_(renderer), cpuRasterizer_(cpuRasterizer) {
    vignette_ = MakeVignette(renderer);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PostProcessor::~PostProcessor() {
    for (Target& t : targets_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (vignette_) SDL_DestroyTexture(vignette_);
    if (glowUpload_) SDL_DestroyTexture(glowUpload_);
}

SDL_Texture* PostProcessor::TargetOf(size_t slot, int w, int h) {
    Target& t = targets_[slot];
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (t.texture && t.w == w && t.h == h) return t.texture;
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    t.w = w;
    t.h = h;
    if (t.texture) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t.texture;
}

void PostProcessor::Bind(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    ++targetSwitches_;
}

int PostProcessor::TakeTargetSwitches() {
    const int n = targetSwitches_;
    targetSwitches_ = 0;
    return n;
}

void PostProcessor::BlurDown(SDL_Texture* source, SDL_Texture* target) {
    // Four copies a pixel apart, each at a quarter strength, on top of the halving: a small even blur
    // at this size, which is a wide one at full size (the same copies as af::BlurDown).
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    Bind(target);
    ClearOpaqueBlack(renderer_);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(source, 64, 64, 64);
    for (float dx : {-kBlurReach, kBlurReach})
        for (float dy : {-kBlurReach, kBlurReach}) {
            const SDL_FRect dst{dx, dy, float(w), float(h)};
            SDL_RenderCopyF(renderer_, source, nullptr, &dst);
        }
    SDL_SetTextureColorMod(source, 255, 255, 255);
}

void PostProcessor::Bloom(SDL_Texture* scene, int w, int h, const BloomSettings& settings) {
    // Few passes on purpose: every pass that reads what the one before drew makes a GPU (and a software
    // GL most of all) finish that drawing first, which costs more than the pixels do.
    SDL_Texture* bright = TargetOf(0, w / 4, h / 4);
    bloomReady_ = false;
    glowRead_ = false;
    glow_ = nullptr;
    if (!bright) return;

    // A quarter-size average of the scene (four filtered taps cover each 4x4 block, so thin bright lines
    // are kept), multiplied by the scene again: c^n keeps what is near full brightness, and a higher
    // threshold raises the power.
    int bw = 0, bh = 0;
    SDL_QueryTexture(bright, nullptr, nullptr, &bw, &bh);
    Bind(bright);
    ClearOpaqueBlack(renderer_);
    SDL_SetTextureBlendMode(scene, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(scene, 64, 64, 64);
    for (float dx : {-0.25f, 0.25f})
        for (float dy : {-0.25f, 0.25f}) {
            const SDL_FRect dst{dx, dy, float(bw), float(bh)};
            SDL_RenderCopyF(renderer_, scene, nullptr, &dst);
        }
    SDL_SetTextureColorMod(scene, 255, 255, 255);
    const int power = std::clamp(static_cast<int>(std::lround(1 + settings.threshold * 4)), 1, 6);
    SDL_SetTextureBlendMode(scene, SDL_BLENDMODE_MOD);
    for (int i = 1; i < power; ++i) SDL_RenderCopy(renderer_, scene, nullptr, nullptr);

    bloomWeight_ = std::clamp(0.9f * settings.intensity, 0.f, 1.f);
    if (cpuRasterizer_ && !software_ && BlurOnCpu(bw, bh)) {
        bloomReady_ = true;
        return;
    }
    SDL_Texture* wide = TargetOf(1, w / 8, h / 8);
    SDL_Texture* wider = TargetOf(2, w / 16, h / 16);
    if (!wide || !wider) return;
    BlurDown(bright, wide);
    BlurDown(wide, wider);
    // Both sizes come back at the bright pass's size, whose picture is used up (as GlowFromBrightPass).
    Bind(bright);
    SDL_SetTextureBlendMode(wide, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, wide, nullptr, nullptr);
    const Uint8 k = ToByte(kWiderWeight);
    SDL_SetTextureBlendMode(wider, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(wider, k, k, k);
    SDL_RenderCopy(renderer_, wider, nullptr, nullptr);
    SDL_SetTextureColorMod(wider, 255, 255, 255);
    if (software_) {
        // The software renderer samples mesh textures without filtering, which would show the small glow
        // as blocks; its scaled copies do filter, so the glow goes into the scene by a copy instead.
        AddInto(bright, scene, bloomWeight_);
        return;
    }
    if (cpuRasterizer_) ReadGlow(bright);
    glow_ = bright;
    bloomReady_ = true;
}

bool PostProcessor::BlurOnCpu(int bw, int bh) {
    // The bright pass is the current target. A software GL has it in memory, and reading it makes the GL
    // finish it, as the first blur step drawn from it would; the steps after that would each finish their
    // own small target again, so they are done here, with the GL's sampling, and only the result goes back.
    bright_.Reset(bw, bh);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, bright_.pixels.data(), bw * 4) != 0)
        return false;
    GlowFromBrightPass(bright_, wide_, wider_, ToByte(kWiderWeight));
    if (!glowUpload_ || glowUploadW_ != bw || glowUploadH_ != bh) {
        if (glowUpload_) SDL_DestroyTexture(glowUpload_);
        glowUpload_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bw, bh);
        glowUploadW_ = bw, glowUploadH_ = bh;
        if (!glowUpload_) return false;
        SDL_SetTextureScaleMode(glowUpload_, SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(glowUpload_, nullptr, bright_.pixels.data(), bw * 4) != 0) return false;
    lit_.Build(bright_.pixels.data(), bw, bh, kFaintGlow);
    glowRead_ = true;
    glow_ = glowUpload_;
    return true;
}

void PostProcessor::ReadGlow(SDL_Texture* glow) {
    // The glow is the current target; a software GL has it in memory already, and the screen pass
    // would wait for it to be finished anyway.
    int w = 0, h = 0;
    SDL_QueryTexture(glow, nullptr, nullptr, &w, &h);
    glowPixels_.resize(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, glowPixels_.data(), w * 4) != 0) return;
    lit_.Build(glowPixels_.data(), w, h, kFaintGlow);
    glowRead_ = true;
}

const std::vector<int>& PostProcessor::LitGlowIndices() {
    glowCells_ = meshColumns_ * meshRows_;
    if (!glowRead_) {
        glowCellsDrawn_ = glowCells_;
        return indices_;
    }
    // Each cell's two triangles follow one another in the index list; a cell draws when any of the
    // glow its corners span is lit.
    glowIndices_.clear();
    const int row = meshColumns_ + 1;
    for (int j = 0; j < meshRows_; ++j)
        for (int i = 0; i < meshColumns_; ++i) {
            const int corners[4] = {j * row + i, j * row + i + 1, (j + 1) * row + i, (j + 1) * row + i + 1};
            float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
            for (int c : corners) {
                const SDL_FPoint t = mesh_[size_t(c)].tex_coord;
                u0 = std::min(u0, t.x), u1 = std::max(u1, t.x);
                v0 = std::min(v0, t.y), v1 = std::max(v1, t.y);
            }
            if (!lit_.AnyLit(u0, v0, u1, v1)) continue;
            const size_t first = size_t(j * meshColumns_ + i) * 6;
            glowIndices_.insert(glowIndices_.end(), indices_.begin() + long(first), indices_.begin() + long(first + 6));
        }
    glowCellsDrawn_ = int(glowIndices_.size() / 6);
    return glowIndices_;
}

void PostProcessor::AddInto(SDL_Texture* source, SDL_Texture* target, float weight) {
    const Uint8 k = ToByte(weight);
    Bind(target);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(source, k, k, k);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
}

void PostProcessor::LensSample(float u, float v, float aspect, float intensity, float& sceneU, float& sceneV) {
    // Barrel (negative intensity): the middle grows and the rim is squeezed; pincushion the other way.
    // The scale is normalised so the corners stay the corners and nothing outside the scene shows.
    const float k = std::clamp(-intensity * kLensStrength, -0.5f, 1.f);
    const float px = u * 2 - 1, py = v * 2 - 1;
    const float r2 = (px * px * aspect * aspect + py * py) / (aspect * aspect + 1);
    const float s = (1 + k * r2) / (1 + k);
    sceneU = 0.5f + px * s * 0.5f;
    sceneV = 0.5f + py * s * 0.5f;
}

void PostProcessor::BuildMesh(int outW, int outH, float lensIntensity, float rimDarkness) {
    if (meshW_ == outW && meshH_ == outH && meshLens_ == lensIntensity && meshRim_ == rimDarkness && !mesh_.empty())
        return;
    meshW_ = outW;
    meshH_ = outH;
    meshLens_ = lensIntensity;
    meshRim_ = rimDarkness;
    mesh_.clear();
    indices_.clear();
    const float aspect = float(outW) / float(std::max(outH, 1));
    const int fine = LensSubdivision(outW, outH);
    const int columns = kLensColumns * fine, rows = kLensRows * fine;
    meshColumns_ = columns;
    meshRows_ = rows;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            // Cells meet on whole pixels: the software rasteriser leaves a gap row along fractional edges.
            const float x = float(CellEdge(i, columns, outW));
            const float y = float(CellEdge(j, rows, outH));
            const float u = x / float(outW), v = y / float(outH);
            SDL_Vertex vertex;
            vertex.position = {x, y};
            const Uint8 light = ToByte(1 - rimDarkness * RimShape(u, v));
            vertex.color = {light, light, light, 255};
            LensSample(u, v, aspect, lensIntensity, vertex.tex_coord.x, vertex.tex_coord.y);
            mesh_.push_back(vertex);
        }
    const int row = columns + 1;
    rimIndices_.clear();
    auto dark = [&](int v) { return mesh_[size_t(v)].color.r < 255; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            indices_.insert(indices_.end(), {a, b, d, a, d, c});
            // Multiplying by white changes nothing: the vignette alone skips the cells it does not darken.
            if (dark(a) || dark(b) || dark(c) || dark(d)) rimIndices_.insert(rimIndices_.end(), {a, b, d, a, d, c});
        }
}

void PostProcessor::DrawScene(SDL_Texture* scene, int outW, int outH, float lensIntensity,
                              const VignetteSettings& vignette, bool withBloom) {
    const float rim = RimDarkness(vignette);
    const bool black = IsBlack(vignette.color);
    const float meshRim = black ? rim : 0.f;
    SDL_Texture* glow = withBloom && bloomReady_ ? glow_ : nullptr;
    glowCellsDrawn_ = glowCells_ = 0;
    // The scene covers the whole target (the lens keeps the corners at the corners), so what the target
    // held does not show and a GL, whose triangles sharing an edge leave no pixel out, need not clear it
    // first: a full-screen fill saved. SDL's own software rasteriser makes no such promise, so there
    // the frame still starts from black.
    if (software_) ClearOpaqueBlack(renderer_);
    SDL_SetTextureBlendMode(scene, SDL_BLENDMODE_NONE);
    if (glow) SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
    if (lensIntensity == 0 && meshRim == 0) {
        SDL_RenderCopy(renderer_, scene, nullptr, nullptr);
        if (glow) {
            const Uint8 k = ToByte(bloomWeight_);
            SDL_SetTextureColorMod(glow, k, k, k);
            SDL_RenderCopy(renderer_, glow, nullptr, nullptr);
            SDL_SetTextureColorMod(glow, 255, 255, 255);
        }
    } else {
        // The glow goes through the same mesh, so it bends and darkens with the picture.
        BuildMesh(outW, outH, lensIntensity, meshRim);
        SDL_RenderGeometry(renderer_, scene, mesh_.data(), static_cast<int>(mesh_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        if (glow) {
            glowMesh_ = mesh_;
            for (SDL_Vertex& v : glowMesh_) {
                const Uint8 k = ToByte(v.color.r / 255.f * bloomWeight_);
                v.color = {k, k, k, 255};
            }
            const std::vector<int>& lit = LitGlowIndices();
            if (!lit.empty())
                SDL_RenderGeometry(renderer_, glow, glowMesh_.data(), static_cast<int>(glowMesh_.size()), lit.data(),
                                   static_cast<int>(lit.size()));
        }
    }
    if (!black && rim > 0) VignetteOverlay(outW, outH, vignette);
}

void PostProcessor::DrawVignette(int outW, int outH, const VignetteSettings& vignette) {
    const float rim = RimDarkness(vignette);
    if (rim <= 0) return;
    if (!IsBlack(vignette.color)) {
        VignetteOverlay(outW, outH, vignette);
        return;
    }
    // The same mesh and rim colours as the lens pass, so the darkening is the one a scene pass gives.
    BuildMesh(outW, outH, 0, rim);
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &before);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
    if (!rimIndices_.empty())
        SDL_RenderGeometry(renderer_, nullptr, mesh_.data(), static_cast<int>(mesh_.size()), rimIndices_.data(),
                           static_cast<int>(rimIndices_.size()));
    SDL_SetRenderDrawBlendMode(renderer_, before);
}

void PostProcessor::VignetteOverlay(int outW, int outH, const VignetteSettings& settings) {
    if (!vignette_) return;
    SDL_SetTextureColorMod(vignette_, ToByte(settings.color.r), ToByte(settings.color.g), ToByte(settings.color.b));
    SDL_SetTextureAlphaMod(vignette_, ToByte(RimDarkness(settings)));
    const SDL_Rect all{0, 0, outW, outH};
    SDL_RenderCopy(renderer_, vignette_, nullptr, &all);
}

}  // namespace af
