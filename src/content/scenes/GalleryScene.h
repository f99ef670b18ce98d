#pragma once
// A developer scene that shows what the presentation runtime draws: every sprite of the art library in
// a grid, a particle burst, a sampler of the widgets (text, filled images, a button, a canvas group, a
// scroll bar), the two on-screen joysticks, and the graphics quality. The quality cycles through the
// presets every few seconds (high, medium, low) until one of the keys 1, 2, 3 picks one.
namespace af {

class Engine;

void BuildGalleryScene(Engine& engine);

// Seconds each preset shows while the gallery cycles through them (high first).
inline constexpr double kGalleryPresetSeconds = 4.0;

}  // namespace af
