#pragma once
// The full-screen effects, built from what any SDL renderer can do (render targets, scaled copies, add
// and multiply blending, textured meshes), so the software renderer of headless runs shows the same look:
//  - bloom: a quarter-size bright pass (the scene multiplied by itself, which keeps the bright parts and
//    drops the dim ones), blurred copies at 1/8 and 1/16 size summed back at quarter size, added over
//    the picture as it is drawn to the screen;
//  - lens distortion: the scene drawn through a grid mesh whose picture coordinates bend about the centre;
//  - vignette: a soft dark rim drawn over the frame, its strength following the intensity.
// Every change of render target makes a GPU (and a software GL most of all) finish what the last
// target was given, so the chain is short: scene, bright pass, two blur sizes, the bright pass's target
// again for their sum, screen. On a software GL
// the two blur sizes are made on the CPU from the bright pass read back (they are a few thousand pixels),
// which leaves scene, bright pass, screen.
#include <array>
#include <vector>

#include "platform/render/GlowBlur.h"
#include "platform/render/LitTexels.h"
#include "platform/render/PostProcessVolume.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace af {

class PostProcessor {
public:
    // `cpuRasterizer`: the GL draws on the CPU (a software GL), where reading the small glow back costs
    // less than adding its black parts over the screen; a GPU would stall on the read, so it never does.
    explicit PostProcessor(SDL_Renderer* renderer, bool cpuRasterizer = false);
    ~PostProcessor();
    PostProcessor(const PostProcessor&) = delete;
    PostProcessor& operator=(const PostProcessor&) = delete;

    // Makes the glow of the scene's bright parts (the scene target is w x h pixels); DrawScene adds it.
    void Bloom(SDL_Texture* scene, int w, int h, const BloomSettings& settings);
    // Draws the scene over the whole current target: through the lens mesh when the intensity is not 0,
    // darkened toward the rim when the vignette is on (a black vignette darkens the mesh's own vertex
    // colours, so it costs no pass of its own; another colour is laid over the frame).
    void DrawScene(SDL_Texture* scene, int outW, int outH, float lensIntensity, const VignetteSettings& vignette,
                   bool withBloom);

    // Darkens the rim of what the current target already holds: the vignette of a frame whose world was
    // drawn straight to the screen, as a multiplying pass of plain colour (no picture to sample). Only
    // where canDarkenInPlace(): SDL's software renderer does not multiply plain colours in, so there the
    // vignette goes through the scene pass instead.
    void DrawVignette(int outW, int outH, const VignetteSettings& vignette);
    bool canDarkenInPlace() const { return !software_; }

    // Render targets set since the last call; the renderer adds its own for the frame's count.
    int TakeTargetSwitches();
    // Cells of the last glow that were drawn, of how many (0 of 0 when the glow went in whole).
    int glowCellsDrawn() const { return glowCellsDrawn_; }
    int glowCells() const { return glowCells_; }

    // Where the lens sends a point of the output: the scene coordinate (both 0..1) seen there.
    static void LensSample(float u, float v, float aspect, float intensity, float& sceneU, float& sceneV);

private:
    struct Target {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Texture* TargetOf(size_t slot, int w, int h);
    void Bind(SDL_Texture* target);
    void ReadGlow(SDL_Texture* glow);
    // Reads the bright pass (bw x bh, the current target) back and makes the glow from it on the CPU;
    // false when the GL cannot, and the chain then runs on the GL as everywhere else.
    bool BlurOnCpu(int bw, int bh);
    // The mesh's triangles whose cells the last glow read back lights (all of them when none was read).
    const std::vector<int>& LitGlowIndices();
    void BuildMesh(int outW, int outH, float lensIntensity, float rimDarkness);
    void BlurDown(SDL_Texture* source, SDL_Texture* target);
    void AddInto(SDL_Texture* source, SDL_Texture* target, float weight);
    void VignetteOverlay(int outW, int outH, const VignetteSettings& settings);

    SDL_Renderer* renderer_;
    std::array<Target, 3> targets_{};  // bright pass (then the glow), and the blur at 1/8 and 1/16 size
    SDL_Texture* vignette_ = nullptr;
    std::vector<SDL_Vertex> mesh_, glowMesh_;
    std::vector<int> indices_, glowIndices_;
    std::vector<int> rimIndices_;  // the cells the rim darkens at all
    int meshW_ = 0, meshH_ = 0, meshColumns_ = 0, meshRows_ = 0;
    float meshLens_ = 0, meshRim_ = -1;
    float bloomWeight_ = 0;
    bool bloomReady_ = false;  // a glow waits for DrawScene to add it
    bool software_ = false;
    bool cpuRasterizer_ = false;
    bool glowRead_ = false;  // glowPixels_ and lit_ hold this frame's glow
    std::vector<uint32_t> glowPixels_;
    SDL_Texture* glow_ = nullptr;  // what DrawScene adds: the bright pass's target, or the glow made on the CPU
    GlowImage bright_, wide_, wider_;
    SDL_Texture* glowUpload_ = nullptr;
    int glowUploadW_ = 0, glowUploadH_ = 0;
    LitTexels lit_;
    int targetSwitches_ = 0;
    int glowCellsDrawn_ = 0, glowCells_ = 0;
};

}  // namespace af
