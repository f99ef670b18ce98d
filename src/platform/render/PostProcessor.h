#pragma once
// The full-screen effects, built from what any SDL renderer can do (render targets, scaled copies, add
// and multiply blending, textured meshes), so the software renderer of headless runs shows the same look:
//  - bloom: a quarter-size bright pass (the scene multiplied by itself, which keeps the bright parts and
//    drops the dim ones), blurred copies at 1/8 and 1/16 size summed, added over the picture as it is
//    drawn to the screen;
//  - lens distortion: the scene drawn through a grid mesh whose picture coordinates bend about the centre;
//  - vignette: a soft dark rim drawn over the frame, its strength following the intensity.
#include <array>
#include <vector>

#include "platform/render/PostProcessVolume.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace af {

class PostProcessor {
public:
    explicit PostProcessor(SDL_Renderer* renderer);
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

    // Where the lens sends a point of the output: the scene coordinate (both 0..1) seen there.
    static void LensSample(float u, float v, float aspect, float intensity, float& sceneU, float& sceneV);

private:
    struct Target {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Texture* TargetOf(size_t slot, int w, int h);
    void BuildMesh(int outW, int outH, float lensIntensity, float rimDarkness);
    void BlurDown(SDL_Texture* source, SDL_Texture* target);
    void AddInto(SDL_Texture* source, SDL_Texture* target, float weight);
    void VignetteOverlay(int outW, int outH, const VignetteSettings& settings);

    SDL_Renderer* renderer_;
    std::array<Target, 3> targets_{};  // bright pass, and the glow at 1/8 and 1/16 size
    SDL_Texture* vignette_ = nullptr;
    std::vector<SDL_Vertex> mesh_, glowMesh_;
    std::vector<int> indices_;
    int meshW_ = 0, meshH_ = 0;
    float meshLens_ = 0, meshRim_ = -1;
    float bloomWeight_ = 0;
    bool bloomReady_ = false;  // a glow waits for DrawScene to add it
    bool software_ = false;
};

}  // namespace af
