#pragma once
// Where sound goes: OpenAL on a machine with a device, silence for headless runs and a machine with no
// sound device, or a recorder that keeps what was asked (tests). Each AudioSource owns one voice: a music channel that
// loops its clip plus any number of one-shots layered over it; pitch and volume act on all of them.
// Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace af {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int CreateVoice() = 0;
    // Stops the music and every one-shot of the voice; the id means nothing afterwards.
    virtual void DestroyVoice(int voice) = 0;
    // Replaces the voice's music (stopping the old one at once); a null clip leaves it silent.
    virtual void SetMusic(int voice, const ClipRef& clip, bool loop) = 0;
    virtual void PlayMusic(int voice) = 0;  // from the start, also when already playing
    virtual void StopMusic(int voice) = 0;
    virtual bool IsMusicPlaying(int voice) const = 0;
    virtual void PlayOneShot(int voice, const ClipRef& clip, float volumeScale) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Update() {}  // once a frame: reclaim finished one-shots
    // Once a frame, before Update: this much real time has passed (a device keeps its own clock; a
    // backend that renders the sound itself renders this much).
    virtual void Advance(double /*realSeconds*/) {}
    // Whether the backend ever reads a clip's samples; one that plays nothing lets whoever holds the
    // clips drop them.
    virtual bool readsSamples() const { return true; }
    // Hands over a clip whose owner reads its samples no more. A backend that keeps a copy of its own
    // (a device's buffer) takes the sound in once the clip is ready, a clip or so a frame, and then lets
    // go of the clip's samples: the clip plays as before. The others leave the clip as it is.
    virtual void Adopt(const std::shared_ptr<AudioClip>& /*clip*/) {}

    // Shared by the backends that play: a burst of coins and explosions fits over the music; past
    // this the oldest one-shot of a voice is cut short, which the ear forgives far more readily than a
    // missing new one.
    static constexpr size_t kMaxOneShotsPerVoice = 24;
    // Copies of one clip a voice plays at once: a gun firing thirty times a second would otherwise pile
    // a dozen overlapping copies of its shot past full scale. A further copy stops the oldest, which is
    // in its quiet tail by then.
    static constexpr size_t kMaxCopiesOfAClip = 2;
    // A voice held at pitch 0 plays this slowly and with no gain (a device refuses a pitch of 0).
    static constexpr float kMinPitch = 1.0f / 64.0f;

    // The backend in use; silence until the app installs a device backend.
    static AudioBackend& Current();
    // Replaces the backend in use (nullptr puts silence in). Voices made on the old backend die with it.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // Changes at every Install, so a source can tell that its voice belongs to a backend that is gone.
    static int generation();

    // The player's two mixer levels, 0..1 each, over every voice: music (what a voice loops) and
    // effects (its one-shots). They outlast backend changes; both start at 1, the sound as authored.
    static void SetChannelVolumes(float music, float effects);
    static float musicChannelVolume();
    static float effectsChannelVolume();

protected:
    // Called on the backend in use when the mixer levels change, so playing sounds follow at once.
    virtual void ChannelVolumesChanged() {}
};

// The same clip asked for several times on one voice within one frame (five enemies dying in the
// frame a boss arrives) would start in step and add up to five times as loud, past full scale. The
// backends that play start it once, at the largest of the asked volumes: the ear hears one event
// either way.
class OneShotFolding {
public:
    // Whether this clip already started on this voice since the last NextFrame.
    bool StartedThisFrame(int voice, const AudioClip* clip) const;
    void Started(int voice, const AudioClip* clip) { started_.push_back({voice, clip}); }
    void NextFrame() { started_.clear(); }

private:
    struct Start {
        int voice;
        const AudioClip* clip;
    };
    std::vector<Start> started_;
};

// Plays nothing and keeps nothing but what a caller can ask back: whether each voice's music is
// playing, answered as a device would. What a headless run and a machine without sound use, for hours.
class SilentAudioBackend : public AudioBackend {
public:
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetMusic(int voice, const ClipRef& clip, bool loop) override;
    void PlayMusic(int voice) override;
    void StopMusic(int voice) override;
    bool IsMusicPlaying(int voice) const override;
    void PlayOneShot(int, const ClipRef&, float) override {}
    void SetPitch(int, float) override {}
    void SetVolume(int, float) override {}
    bool readsSamples() const override { return false; }

private:
    struct Voice {
        bool live = true, hasMusic = false, playing = false;
    };
    Voice* Find(int voice);
    std::vector<Voice> voices_;
    std::vector<int> freeIds_;  // a destroyed voice's id is handed out again
};

// Keeps every request, for tests to read (it grows without end: never a game's backend). Voice ids are indexes into
// `voices`; a destroyed voice keeps its slot (marked) so ids are never reused, and requests for it
// or for an unknown id are dropped without a record.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string what;  // "create", "destroy", "music", "play", "stop", "oneshot", "pitch", "volume"
        int voice = 0;
        std::string clip;
        float value = 0;  // loop flag for "music", volume scale for "oneshot", the value for pitch/volume
    };
    struct Voice {
        ClipRef music;
        bool loop = false, playing = false;
        float pitch = 1, volume = 1;
        std::vector<std::string> oneShots;  // clips started over the music, in order
        bool destroyed = false;             // stopped for good: music and one-shots alike
    };
    std::vector<Call> calls;
    std::vector<Voice> voices;

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetMusic(int voice, const ClipRef& clip, bool loop) override;
    void PlayMusic(int voice) override;
    void StopMusic(int voice) override;
    bool IsMusicPlaying(int voice) const override;
    void PlayOneShot(int voice, const ClipRef& clip, float volumeScale) override;
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;

    // The live voice with this id, or nullptr.
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    // Calls of one kind, in order.
    std::vector<Call> CallsOf(const std::string& what) const;

private:
    void Record(const char* what, int voice, const ClipRef& clip, float value);
};

// Opens the default OpenAL device; returns nullptr (after one log line) when there is none.
std::unique_ptr<AudioBackend> OpenOpenALBackend();
// Puts what the device's opening wants in the environment (OpenAL Soft's log level). A program that
// opens the device on another thread calls it first, before it starts any thread: a variable added
// to the environment while another thread reads it can crash that thread. Later calls do nothing.
void PrepareOpenALEnvironment();

}  // namespace af
