/*
 * Turns play requests into a growing 16-bit mono recording. The voice calls change state held in a
 * map keyed by id; samples are made only in Advance, which works out how many the elapsed time
 * calls for, lets MixInto add the sounding clips to a float block, and passes the block to
 * WriteBlock for limiting, conversion and output. The constructor writes a header with zero sizes
 * to hold its place, and Finish, called directly or by the destructor, rewrites it from written_.
 * A failed open sets finished_ at once, so Advance then mixes nothing.
 */
#include "platform/audio/WavFileAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace af {
namespace {

constexpr int kHeaderBytes = 44;

// Low byte first whatever the machine's own byte order, so 0x1234 is stored as 34 12; bits above
// the sixteenth are dropped.
void PutU16(char* at, uint32_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(char* at, uint32_t v) {
    PutU16(at, v & 0xFFFF);
    PutU16(at + 2, v >> 16);
}

// A 16-bit mono PCM header for `samples` samples.
void Header(char (&h)[kHeaderBytes], int rate, uint64_t samples) {
    // The cap is 4294967251 bytes, so adding 36 for the RIFF size cannot wrap. At 44100 Hz that is
    // about 13.5 hours; past it the header's sizes stay at the cap.
    const uint64_t limit = std::numeric_limits<uint32_t>::max() - kHeaderBytes;
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(samples * 2, limit));
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, 1);  // mono
    PutU32(h + 24, static_cast<uint32_t>(rate));
    PutU32(h + 28, static_cast<uint32_t>(rate) * 2);
    PutU16(h + 32, 2);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, data);
}

// One frame of a clip, its channels averaged; 0 outside it.
float FrameAt(const AudioClip& c, size_t frame) {
    const size_t ch = static_cast<size_t>(c.channels);
    if ((frame + 1) * ch > c.samples.size()) return 0;
    float sum = 0;
    for (size_t k = 0; k < ch; ++k) sum += c.samples[frame * ch + k];
    return sum / float(ch);
}

bool Playable(const AudioClip& c) { return c.sampleRate > 0 && (c.channels == 1 || c.channels == 2) && !c.samples.empty(); }

}  // namespace

WavFileAudioBackend::WavFileAudioBackend(const std::string& path, int sampleRate)
    : path_(path), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error_ = "cannot open \"" + path + "\" for writing";
        finished_ = true;
        return;
    }
    char h[kHeaderBytes];
    // Sizes are not known yet; these 44 bytes make the sound start right behind the header.
    Header(h, sampleRate_, 0);
    file_.write(h, kHeaderBytes);
}

WavFileAudioBackend::~WavFileAudioBackend() { Finish(); }

bool WavFileAudioBackend::Finish() {
    // A second call, such as the destructor's after an explicit Finish, returns the first result
    // and leaves the closed file alone.
    if (finished_) return ok();
    finished_ = true;
    char h[kHeaderBytes];
    Header(h, sampleRate_, written_);
    file_.seekp(0);
    file_.write(h, kHeaderBytes);
    file_.close();
    // Stream errors stick, so this one test after the close also catches a block write that failed
    // much earlier.
    if (!file_) error_ = "could not finish \"" + path_ + "\" (is the disk full?)";
    return ok();
}

// Null for an id that was never created or is already destroyed; callers treat that as nothing to
// do.
WavFileAudioBackend::Voice* WavFileAudioBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const WavFileAudioBackend::Voice* WavFileAudioBackend::Find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

int WavFileAudioBackend::CreateVoice() {
    // Ids only count up, so a stale id held after DestroyVoice cannot reach a newer voice.
    const int id = nextVoice_++;
    voices_[id];
    return id;
}

void WavFileAudioBackend::DestroyVoice(int voice) { voices_.erase(voice); }

void WavFileAudioBackend::SetMusic(int voice, const ClipRef& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    // A recording waits for music still being made, so what is heard does not depend on the machine.
    if (clip) clip->WaitReady();
    // New music starts stopped and at its beginning until PlayMusic is called; a null clip just
    // clears the old one.
    v->music = {clip, 0, 1};
    v->loop = loop;
    v->playing = false;
}

void WavFileAudioBackend::PlayMusic(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->music.clip) return;
    v->music.position = 0;
    v->playing = true;
}

void WavFileAudioBackend::StopMusic(int voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

bool WavFileAudioBackend::IsMusicPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void WavFileAudioBackend::PlayOneShot(int voice, const ClipRef& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    clip->WaitReady();
    const float scale = std::max(volumeScale, 0.0f);
    // The same clip asked for again on this voice within a frame adds no second copy, which would
    // only double the level. The newest copy keeps the louder scale: 0.4 followed by 0.7 plays
    // once at 0.7.
    if (folding_.StartedThisFrame(voice, clip.get())) {
        for (auto it = v->shots.rbegin(); it != v->shots.rend(); ++it)
            if (it->clip == clip) {
                it->scale = std::max(it->scale, scale);
                break;
            }
        return;
    }
    folding_.Started(voice, clip.get());
    size_t copies = 0;
    for (const Play& p : v->shots) copies += p.clip == clip;
    // At the copy limit the oldest copy of this clip makes room, which also keeps the voice's
    // total from growing. Otherwise a full voice gives up its oldest shot of whatever clip.
    if (copies >= kMaxCopiesOfAClip) {
        for (auto it = v->shots.begin(); it != v->shots.end(); ++it)
            if (it->clip == clip) {
                v->shots.erase(it);
                break;
            }
    } else if (v->shots.size() >= kMaxOneShotsPerVoice) {
        v->shots.pop_front();
    }
    v->shots.push_back({clip, 0, scale});
}

void WavFileAudioBackend::SetPitch(int voice, float pitch) {
    // Negative pitch becomes 0, which Advance treats as held; NaN or infinity falls back to 1 so
    // that it never reaches a play position.
    if (Voice* v = Find(voice)) v->pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
}

void WavFileAudioBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool WavFileAudioBackend::MixInto(Play& play, bool loop, float gain, float pitch, std::vector<float>& block) const {
    const AudioClip& c = *play.clip;
    if (!Playable(c)) return false;
    const size_t frames = c.samples.size() / static_cast<size_t>(c.channels);
    // Clip frames passed per output sample: a 22050 Hz clip at pitch 1 in a 44100 Hz file steps by
    // 0.5, so every second sample lies halfway between two frames.
    const double step = double(pitch) * double(c.sampleRate) / double(sampleRate_);
    for (float& out : block) {
        if (play.position >= double(frames)) {
            if (!loop) return false;
            // Keeping the overshoot avoids a timing slip at the seam: in a 1000-frame loop,
            // position 1000.5 continues at 0.5.
            play.position = std::fmod(play.position, double(frames));
        }
        // Linear interpolation between neighbouring frames; a loop's last frame flows into its first.
        const size_t i = static_cast<size_t>(play.position);
        const float t = float(play.position - double(i));
        // Without a loop, the index `frames` lies outside the clip and FrameAt gives 0, so the
        // last frame fades towards silence.
        const size_t next = i + 1 < frames ? i + 1 : (loop ? 0 : frames);
        out += gain * (FrameAt(c, i) * (1 - t) + FrameAt(c, next) * t);
        play.position += step;
    }
    // A sound that ends exactly with the block is reported over now, so IsMusicPlaying does not
    // lag by a call.
    return loop || play.position < double(frames);
}

void WavFileAudioBackend::Advance(double realSeconds) {
    folding_.NextFrame();  // the frame's sounds are all asked for by now
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (finished_ || !(realSeconds > 0)) return;
    due_ += realSeconds;
    // Rounding the running total keeps errors from adding up. Frames of 1/144 s at 44100 Hz are
    // 306.25 samples each; four give 1225, where rounding each alone would give 1224.
    const uint64_t target = static_cast<uint64_t>(std::llround(due_ * sampleRate_));
    if (target <= written_) return;
    // The block starts as zeros, so time in which nothing plays is recorded as silence.
    std::vector<float> block(static_cast<size_t>(target - written_), 0.0f);
    const float music = musicChannelVolume(), effects = effectsChannelVolume();
    for (auto& [id, v] : voices_) {
        // Gains as the device backend sets them: the voice's volume, a one-shot's own scale and the
        // player's level of its channel, silent while the voice is held at pitch 0; at most full gain.
        const float held = v.pitch < kMinPitch ? 0.0f : 1.0f;
        // A held voice still moves on at kMinPitch, only with zero gain.
        const float pitch = std::max(v.pitch, kMinPitch);
        if (v.playing && v.music.clip)
            v.playing = MixInto(v.music, v.loop, std::min(1.0f, v.volume * music * held), pitch, block);
        for (auto it = v.shots.begin(); it != v.shots.end();) {
            const float gain = std::min(1.0f, v.volume * it->scale * effects * held);
            it = MixInto(*it, false, gain, pitch, block) ? std::next(it) : v.shots.erase(it);
        }
    }
    WriteBlock(block);
}

void WavFileAudioBackend::WriteBlock(const std::vector<float>& block) {
    // The share of the remaining gap to full gain closed per sample, about 0.000227 at 44100 Hz;
    // after 0.1 s some 37% of the gap is left.
    const double release = 1 - std::exp(-1.0 / (kLimiterReleaseSeconds * sampleRate_));
    std::vector<char> bytes(block.size() * 2);
    for (size_t i = 0; i < block.size(); ++i) {
        // An infinite sample would otherwise stay in peak_ for good and force the gain to 0.
        const float x = std::isfinite(block[i]) ? block[i] : 0.0f;
        const float a = std::fabs(x);
        peak_ = std::max(peak_, a);
        // Instant attack, smooth release: the sum never leaves the file above the ceiling.
        if (a * limiterGain_ > kLimiterCeiling) limiterGain_ = kLimiterCeiling / a;
        // Counts quiet samples during the release too, not just those over the ceiling.
        if (limiterGain_ < 1) ++limited_;
        const float y = float(x * limiterGain_);
        // In double: the last steps of the release are smaller than a float's step below 1.
        limiterGain_ += (1 - limiterGain_) * release;
        // The release only creeps towards 1; without this snap limited_ would go on counting long
        // after the peak.
        if (limiterGain_ > 0.9999) limiterGain_ = 1;
        if (std::fabs(y) >= 1.0f) ++clipped_;
        const auto s = static_cast<int16_t>(std::lrint(std::clamp(y, -1.0f, 1.0f) * 32767.0f));
        PutU16(&bytes[i * 2], static_cast<uint16_t>(s));
    }
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Counted even if the write failed, which keeps Advance's target in step; Finish reports the
    // failure.
    written_ += block.size();
}

}  // namespace af
