#pragma once
// Stand-ins for scenes whose real content is built elsewhere, so the scene table is whole and every
// flow can be followed end to end. Each is a single line in RegisterScenes that the real scene replaces.
namespace af {
class Engine;

// Main menu stand-in: hands straight on to a run, at the stage the handoff record holds (stage 1 when
// none was chosen yet).
void BuildMenuStandIn(Engine& engine);

}  // namespace af
