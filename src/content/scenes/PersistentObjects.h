#pragma once
// The two long-lived objects every scene relies on: the saved progress store and the handoff record.
// The first scene to run makes them, with the record's game-wide values (growth parameters from
// assets/data, particles on or off), after reading the data files every run needs; they then survive
// every scene change for the rest of the launch.
namespace af {
class Engine;

// Makes whichever of the two is not registered yet; calling it again leaves the registered ones alone.
// Raises DataAssetError when a data file the start or every run needs is bad (growth parameters,
// enemies, waves, power-ups).
void EnsurePersistentObjects(Engine& engine);

}  // namespace af
