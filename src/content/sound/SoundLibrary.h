#pragma once
// Every sound of the game, synthesised at start-up: the 27-entry effect and music table that the
// scenes' sound players index, and the music each scene starts with.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "run/Sound.h"

namespace af {

constexpr int kSoundEffectCount = kSoundCount;

// Entry i is the clip of Sound i: the effects (SustainedLaser is loopable; the two spares are never
// played), then the ship-boss, demon-boss and after-boss music loops. Deterministic: the same
// samples on every call.
std::vector<ClipRef> BuildSoundEffects();
// The same table made once per launch and shared by every scene's sound player, so reopening a scene
// neither synthesises the clips again nor holds a second copy. Made in the background (SoundBank.h).
const std::vector<ClipRef>& SoundEffectTable();

// One entry of the table, for scenes that need only a few. An index outside 0..26 is logged and
// gives nullptr.
ClipRef BuildSoundEffect(int index);

enum class MusicTrack { Menu, Gameplay, CoinRush };

// The loop a scene starts with: the main menu's, the gameplay scene's or the coin rush area's.
ClipRef BuildMusic(MusicTrack track);

}  // namespace af
