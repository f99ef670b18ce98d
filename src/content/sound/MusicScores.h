#pragma once
// The game's six music loops, each written for the step sequencer and rendered to one seamless clip.
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace af::sound {

enum class Score { Menu, Gameplay, CoinRush, ShipBoss, DemonBoss, Victory };

// Music is rendered at half the effect rate: it has little content above 10 kHz and this halves
// the start-up cost.
constexpr float kMusicSampleRate = 22050.0f;

AudioClip RenderScore(Score score);

// Each score fills a sequencer with its parts; RenderScore mixes and masters the loop.
synth::Sequencer WriteMenuScore();
synth::Sequencer WriteGameplayScore();
synth::Sequencer WriteCoinRushScore();
synth::Sequencer WriteShipBossScore();
synth::Sequencer WriteDemonBossScore();
synth::Sequencer WriteVictoryScore();

}  // namespace af::sound
