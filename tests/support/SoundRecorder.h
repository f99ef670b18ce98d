#pragma once
// The gameplay tests' sound player and what it played. The player's clips are short silences named
// by their place in the table ("sfx13"), on a recording backend, so a test reads which sounds of the
// game played, in order, by their names in Sound.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "run/AudioManager.h"
#include "run/Sound.h"

namespace af::test {

inline std::string ClipName(Sound sound) { return "sfx" + std::to_string(Index(sound)); }

class SoundRecorder {
public:
    // Installs a recording backend for the calling test; sources made from now on play into it.
    SoundRecorder() {
        auto recorder = std::make_unique<RecordingAudioBackend>();
        backend = recorder.get();
        AudioBackend::Install(std::move(recorder));
    }
    ~SoundRecorder() { AudioBackend::Install(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // The scene's sound player: an audio source that does not start by itself and the full table.
    static AudioManager* AddSoundPlayer(Engine& engine, GameObject* parent = nullptr) {
        GameObject* speaker = engine.CreateGameObject("AudioManager", parent);
        speaker->AddComponent<AudioSource>()->playOnAwake = false;
        auto* player = speaker->AddComponent<AudioManager>();
        for (int i = 0; i < kSoundCount; ++i) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = ClipName(static_cast<Sound>(i));
            clip->samples.assign(64, 0.0f);
            player->sfx.push_back(clip);
        }
        return player;
    }

    // The clips played over the music so far, in order, by name.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> names;
        for (const auto& call : backend->CallsOf("oneshot")) names.push_back(call.clip);
        return names;
    }
    std::string LastOneShot() const {
        auto calls = backend->CallsOf("oneshot");
        return calls.empty() ? std::string() : calls.back().clip;
    }
    // How many times `sound` has played over the music so far.
    int Played(Sound sound) const {
        int n = 0;
        const std::string name = ClipName(sound);
        for (const auto& call : backend->CallsOf("oneshot")) n += call.clip == name;
        return n;
    }

    RecordingAudioBackend* backend = nullptr;
};

}  // namespace af::test
