#pragma once
namespace af {
class Engine;
// A small field of drifting rocks and darting sparks that meet as triggers; shown by `--scene demo`.
void BuildDemoScene(Engine& engine);
}  // namespace af
