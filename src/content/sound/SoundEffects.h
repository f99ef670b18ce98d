#pragma once
// The recipes of the game's sound effects, one function per effect. Effects that fire many times
// a second are short and quiet; the big moments get the long, loud ones.
#include "platform/audio/AudioClip.h"

namespace af::sound {

// Weapons and lasers.
AudioClip BasicShot();       // the ship's bullet: short bright blip
AudioClip EnemyShot();       // the periodic enemy shot and the bosses' bullet volleys
AudioClip MissileLaunch();   // homing missile whoosh
AudioClip LaserWarning();    // the demon laser charging up
AudioClip LaserFire();       // the demon laser's discharge
AudioClip LaserHum();        // the sustained laser, a seamless loop played back to back

// Hits and explosions.
AudioClip EnemyHit();        // a bullet lands: tiny tick
AudioClip EnemyDies();
AudioClip BigEnemyDies();
AudioClip ShipLosesLife();   // heavy crunch
AudioClip SuperPower();      // whoosh, then the area-clearing boom
AudioClip BossExplosion();   // one blast of a dying boss
AudioClip BossKilled();      // big boom with a triumphant chord

// Pickups, interface and cues.
AudioClip PowerUpPickup();   // rising chime
AudioClip ButtonClick();
AudioClip StageCueRise();    // first stage-raise cue
AudioClip CheckpointJingle();
AudioClip BossAlarm();
AudioClip StageCueChime();   // second stage-raise cue, also the shop purchase
AudioClip Coin(int variant); // variants 0..2, picked at random by the game
AudioClip SpareBlip(int variant);  // variants 0..1 for the two unused table entries

}  // namespace af::sound
