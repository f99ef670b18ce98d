#pragma once
// The full-screen effects, built from what any SDL renderer can do (render targets, scaled copies, add
// and multiply blending, textured meshes), so the software renderer of headless runs shows the same look:
//  - bloom: a bright pass (the scene multiplied by itself, which keeps the bright parts and drops the
//    dim ones), blurred copies at 1/8, 1/16 and 1/32 size, added back onto the scene;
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

    // Adds the glow of the scene's bright parts into the scene target (w x h pixels).
    void Bloom(SDL_Texture* scene, int w, int h, const BloomSettings& settings);
    // Draws the scene over the whole current target; through the lens mesh when intensity is not 0.
    void DrawScene(SDL_Texture* scene, int outW, int outH, float lensIntensity);
    void Vignette(int outW, int outH, const VignetteSettings& settings);

    // Where the lens sends a point of the output: the scene coordinate (both 0..1) seen there.
    static void LensSample(float u, float v, float aspect, float intensity, float& sceneU, float& sceneV);

private:
    struct Target {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Texture* TargetOf(size_t slot, int w, int h);
    void BuildLensMesh(int outW, int outH, float intensity);
    void BlurDown(SDL_Texture* source, SDL_Texture* target);

    SDL_Renderer* renderer_;
    std::array<Target, 6> targets_{};
    SDL_Texture* vignette_ = nullptr;
    std::vector<SDL_Vertex> mesh_;
    std::vector<int> indices_;
    int meshW_ = 0, meshH_ = 0;
    float meshIntensity_ = 0;
};

}  // namespace af
