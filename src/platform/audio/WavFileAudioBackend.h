#pragma once
// A backend that mixes what the game plays into a wave file instead of a device: each voice's music
// and one-shots are resampled by the voice's pitch, scaled by its volume and the player's two mixer
// levels exactly as the device backend scales its sources, summed and written as 16-bit mono. It
// lets a headless run be listened to and its levels measured. Time advances with Advance (the frame's
// real time), so a headless run's recording is as reproducible as the run.
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace af {

class WavFileAudioBackend final : public AudioBackend {
public:
    // Opens (truncates) the file; on failure `ok()` is false and `error()` says why, and the backend
    // plays on silently.
    explicit WavFileAudioBackend(const std::string& path, int sampleRate = 44100);
    ~WavFileAudioBackend() override;  // finishes the file

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetMusic(int voice, const ClipRef& clip, bool loop) override;
    void PlayMusic(int voice) override;
    void StopMusic(int voice) override;
    bool IsMusicPlaying(int voice) const override;
    void PlayOneShot(int voice, const ClipRef& clip, float volumeScale) override;
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;
    void Advance(double realSeconds) override;

    // Writes the sizes into the header and closes the file; later sound is dropped. True when the
    // whole recording reached the disk.
    bool Finish();

    // The limiter holds the output under this (-1 dBFS): it turns the mix down at once where the sum
    // would pass it and lets it back up over about a tenth of a second.
    static constexpr float kLimiterCeiling = 0.891f;
    static constexpr double kLimiterReleaseSeconds = 0.1;

    // What has been mixed so far: the largest magnitude of the sum before the limiter, how many samples
    // the limiter turned down, and how many reached full scale in the file (clipped).
    float peak() const { return peak_; }
    uint64_t limitedSamples() const { return limited_; }
    uint64_t clippedSamples() const { return clipped_; }
    uint64_t samplesWritten() const { return written_; }
    int sampleRate() const { return sampleRate_; }

private:
    struct Play {
        ClipRef clip;
        double position = 0;  // in the clip's frames
        float scale = 1;
    };
    struct Voice {
        Play music;
        bool loop = false, playing = false;
        float pitch = 1, volume = 1;
        std::deque<Play> shots;  // oldest first
    };

    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    // Adds `frames` output samples of one sound to the block; false once a non-looping sound is over.
    bool MixInto(Play& play, bool loop, float gain, float pitch, std::vector<float>& block) const;
    void WriteBlock(const std::vector<float>& block);

    std::string path_, error_;
    std::ofstream file_;
    int sampleRate_;
    std::unordered_map<int, Voice> voices_;
    int nextVoice_ = 0;
    double due_ = 0;  // seconds of sound asked for so far
    uint64_t written_ = 0;
    float peak_ = 0;
    uint64_t limited_ = 0, clipped_ = 0;
    double limiterGain_ = 1;
    bool finished_ = false;
    OneShotFolding folding_;
};

}  // namespace af
