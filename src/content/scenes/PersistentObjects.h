#pragma once
// The two long-lived objects every scene relies on: the saved progress store and the handoff record.
// The first scene to run makes them, with the record's game-wide values (growth parameters from
// assets/data, particles on or off); they then survive every scene change for the rest of the launch.
namespace af {
class Engine;

// Makes whichever of the two is not registered yet; calling it again leaves the registered ones alone.
// Raises DataAssetError when the growth parameters file is bad.
void EnsurePersistentObjects(Engine& engine);

}  // namespace af
