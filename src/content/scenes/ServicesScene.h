#pragma once
// A developer scene that puts up, one after the other, what the services draw over the game: the local
// network's interstitial card (from about 1.5 s), its rewarded card (from about 9.5 s) and the leaderboard
// screen (from about 17 s), over a starfield. Run it with --ads fill. It reports its sample scores to an
// in-memory provider of its own, so the player's saved leaderboard is never touched.
namespace af {

class Engine;

void BuildServicesScene(Engine& engine);

}  // namespace af
