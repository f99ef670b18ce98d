// Sound through OpenAL Soft. Each voice is one music source plus a small pool of one-shot sources made
// on demand; all of them share the voice's pitch and gain, which is what lets the pause turn the whole
// game down and the slow motion bend everything at once. Clips are converted to 16-bit buffers the
// first time they play, or as soon as they are ready when handed over (Adopt), and kept for the life of
// the backend. AL failures are logged once per kind and never stop the game: at worst a sound is missing.
#include <AL/al.h>
#include <AL/alc.h>
// OpenAL Soft's extensions (the output limiter); the browser's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Debug.h"

#if defined(__linux__) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define AF_MUTE_ALSA_PROBE 1
#endif

#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313  // ALC_EXT_disconnect; older headers lack the name
#endif

namespace af {
namespace {

// Sources we keep for reuse instead of deleting; more than this are handed back to the library.
constexpr size_t kMaxFreeSources = 64;

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context);
    ~OpenALBackend() override;

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetMusic(int voice, const ClipRef& clip, bool loop) override;
    void PlayMusic(int voice) override;
    void StopMusic(int voice) override;
    bool IsMusicPlaying(int voice) const override;
    void PlayOneShot(int voice, const ClipRef& clip, float volumeScale) override;
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;
    void Update() override;
    void Adopt(const std::shared_ptr<AudioClip>& clip) override;

protected:
    void ChannelVolumesChanged() override {
        for (auto& [id, v] : voices_) ApplyToAll(v);
    }

private:
    struct OneShot {
        ALuint source = 0;
        float scale = 1;
        const AudioClip* clip = nullptr;
    };
    struct Voice {
        ALuint music = 0;
        ClipRef musicClip;
        bool loop = false;
        float pitch = 1, volume = 1;
        std::deque<OneShot> shots;  // oldest first
        // Music still being synthesised: bound (and started, if asked) by Update once it is ready.
        bool musicPending = false, playWhenReady = false;
    };
    struct Buffer {
        ClipRef clip;  // holds the clip so its address cannot be reused by another while cached
        ALuint name = 0;  // 0 for a clip that could not be uploaded (logged once)
    };

    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    ALuint AcquireSource();
    void ReleaseSource(ALuint source);
    ALuint BufferFor(const ClipRef& clip);
    ALuint Upload(const AudioClip& clip);
    bool IsPlaying(ALuint source) const;
    void ReclaimFinished(Voice& v);
    void ApplyPitch(ALuint source, float pitch);
    // `scale` is a one-shot's own volume (1 for the music); the mixer level of the source's channel
    // goes on top.
    void ApplyGain(ALuint source, const Voice& v, float scale);
    void ApplyToAll(Voice& v);
    void TakeInAdopted();
    bool Check(const char* what) const;
    void LogOnce(const std::string& key, const std::string& message) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<int, Voice> voices_;
    int nextVoice_ = 0;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<ALuint> freeSources_;
    std::deque<std::shared_ptr<AudioClip>> adopted_;  // handed over, not yet in a buffer
    mutable std::set<std::string> logged_;
    OneShotFolding folding_;
    bool canTellDisconnect_ = false;
};

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    canTellDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
    // The game is 2D and every sound is heard at full level; distance plays no part.
    alDistanceModel(AL_NONE);
    Check("alDistanceModel");
}

OpenALBackend::~OpenALBackend() {
    std::vector<int> ids;
    for (auto& [id, v] : voices_) ids.push_back(id);
    for (int id : ids) DestroyVoice(id);
    if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [clip, b] : buffers_)
        if (b.name) alDeleteBuffers(1, &b.name);
    Check("cleanup");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// ---------------------------------------------------------------- errors

void OpenALBackend::LogOnce(const std::string& key, const std::string& message) const {
    if (logged_.insert(key).second) Debug::Log("Sound: " + message);
}

bool OpenALBackend::Check(const char* what) const {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    const char* text = alGetString(error);
    LogOnce(std::string(what) + "/" + std::to_string(error),
            std::string(what) + " failed: " + (text ? text : "unknown error") +
                " (reported once; sound may be incomplete)");
    return false;
}

// ---------------------------------------------------------------- sources and buffers

OpenALBackend::Voice* OpenALBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenALBackend::Voice* OpenALBackend::Find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

ALuint OpenALBackend::AcquireSource() {
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGenSources(1, &source);
        if (!Check("alGenSources")) return 0;
    }
    // Sounds are not placed in space: relative to the listener at its own position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, 0);
    if (!Check("source setup")) {
        alDeleteSources(1, &source);
        alGetError();
        return 0;
    }
    return source;
}

void OpenALBackend::ReleaseSource(ALuint source) {
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (freeSources_.size() < kMaxFreeSources)
        freeSources_.push_back(source);
    else
        alDeleteSources(1, &source);
    Check("release source");
}

ALuint OpenALBackend::BufferFor(const ClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.name;
    const ALuint name = Upload(*clip);
    buffers_[clip.get()] = Buffer{clip, name};
    return name;
}

ALuint OpenALBackend::Upload(const AudioClip& clip) {
    clip.WaitReady();  // an effect asked for while it is still being made: short, and wanted now
    const std::string label = "clip \"" + clip.name + "\"";
    if (clip.channels != 1 && clip.channels != 2) {
        LogOnce("format:" + clip.name, label + " has " + std::to_string(clip.channels) +
                                           " channels (1 or 2 play); it stays silent");
        return 0;
    }
    const size_t frames = clip.sampleRate > 0 ? clip.samples.size() / static_cast<size_t>(clip.channels) : 0;
    const size_t count = frames * static_cast<size_t>(clip.channels);
    if (count == 0 || count > static_cast<size_t>(INT_MAX) / sizeof(int16_t)) {
        LogOnce("size:" + clip.name, label + " is empty, too long or has no sample rate; it stays silent");
        return 0;
    }
    std::vector<int16_t> pcm(count);
    for (size_t i = 0; i < count; ++i) {
        float s = clip.samples[i];
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (!Check("alGenBuffers")) return 0;
    alBufferData(name, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(count * sizeof(int16_t)), clip.sampleRate);
    if (!Check("alBufferData")) {
        alDeleteBuffers(1, &name);
        alGetError();
        return 0;
    }
    return name;
}

bool OpenALBackend::IsPlaying(ALuint source) const {
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    Check("alGetSourcei");
    return state == AL_PLAYING;
}

void OpenALBackend::ReclaimFinished(Voice& v) {
    for (auto it = v.shots.begin(); it != v.shots.end();) {
        if (IsPlaying(it->source)) {
            ++it;
            continue;
        }
        ReleaseSource(it->source);
        it = v.shots.erase(it);
    }
}

// ---------------------------------------------------------------- pitch and gain

void OpenALBackend::ApplyPitch(ALuint source, float pitch) {
    if (!source) return;
    alSourcef(source, AL_PITCH, std::max(pitch, kMinPitch));
    Check("alSourcef(AL_PITCH)");
}

void OpenALBackend::ApplyGain(ALuint source, const Voice& v, float scale) {
    if (!source) return;
    const float held = v.pitch < kMinPitch ? 0.0f : 1.0f;
    const float channel = source == v.music ? musicChannelVolume() : effectsChannelVolume();
    alSourcef(source, AL_GAIN, std::max(0.0f, v.volume * scale * held * channel));
    Check("alSourcef(AL_GAIN)");
}

void OpenALBackend::ApplyToAll(Voice& v) {
    ApplyPitch(v.music, v.pitch);
    ApplyGain(v.music, v, 1.0f);
    for (const OneShot& s : v.shots) {
        ApplyPitch(s.source, v.pitch);
        ApplyGain(s.source, v, s.scale);
    }
}

// ---------------------------------------------------------------- voices

int OpenALBackend::CreateVoice() {
    const int id = nextVoice_++;
    Voice& v = voices_[id];
    v.music = AcquireSource();  // if AL is out of sources, SetMusic tries again
    return id;
}

void OpenALBackend::DestroyVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    ReleaseSource(v->music);
    for (const OneShot& s : v->shots) ReleaseSource(s.source);
    voices_.erase(voice);
}

void OpenALBackend::SetMusic(int voice, const ClipRef& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    if (!v->music) v->music = AcquireSource();
    v->musicClip = clip;
    v->loop = loop;
    v->playWhenReady = false;
    if (!v->music) return;
    v->musicPending = clip && !clip->Ready();
    if (v->musicPending) {
        alSourceStop(v->music);
        alSourcei(v->music, AL_BUFFER, 0);
        Check("set music");
        return;
    }
    // AL only takes a new buffer on a stopped source; the old music ends here, at once.
    alSourceStop(v->music);
    const ALuint buffer = clip ? BufferFor(clip) : 0;
    alSourcei(v->music, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v->music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Check("set music");
    ApplyPitch(v->music, v->pitch);
    ApplyGain(v->music, *v, 1.0f);
}

void OpenALBackend::PlayMusic(int voice) {
    Voice* v = Find(voice);
    if (v && v->musicPending) {
        v->playWhenReady = true;
        return;
    }
    if (!v || !v->music || !v->musicClip || !BufferFor(v->musicClip)) return;
    alSourcePlay(v->music);  // restarts from the beginning when already playing
    Check("alSourcePlay(music)");
}

void OpenALBackend::StopMusic(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->music) return;
    v->playWhenReady = false;
    alSourceStop(v->music);
    Check("alSourceStop(music)");
}

bool OpenALBackend::IsMusicPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && (v->playWhenReady || IsPlaying(v->music));
}

void OpenALBackend::PlayOneShot(int voice, const ClipRef& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    if (folding_.StartedThisFrame(voice, clip.get())) {
        for (auto it = v->shots.rbegin(); it != v->shots.rend(); ++it)
            if (it->clip == clip.get()) {
                it->scale = std::max(it->scale, volumeScale);
                ApplyGain(it->source, *v, it->scale);
                break;
            }
        return;
    }
    ReclaimFinished(*v);
    ALuint source = 0;
    size_t copies = 0;
    for (const OneShot& s : v->shots) copies += s.clip == clip.get();
    if (copies >= kMaxCopiesOfAClip)
        for (auto it = v->shots.begin(); it != v->shots.end(); ++it)
            if (it->clip == clip.get()) {
                // The oldest copy gives its source to the new one.
                source = it->source;
                alSourceStop(source);
                v->shots.erase(it);
                break;
            }
    if (!source && v->shots.size() < kMaxOneShotsPerVoice) source = AcquireSource();
    if (!source && !v->shots.empty()) {
        // Full (or AL is out of sources): the oldest sound gives up its source.
        source = v->shots.front().source;
        v->shots.pop_front();
        alSourceStop(source);
    }
    if (!source) {
        LogOnce("no-source", "no sound source is free; some effects are skipped");
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    ApplyPitch(source, v->pitch);
    ApplyGain(source, *v, volumeScale);
    alSourcePlay(source);
    if (!Check("alSourcePlay(one-shot)")) {
        ReleaseSource(source);
        return;
    }
    v->shots.push_back({source, volumeScale, clip.get()});
    folding_.Started(voice, clip.get());
}

void OpenALBackend::SetPitch(int voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    v->pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    ApplyToAll(*v);
}

void OpenALBackend::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    ApplyToAll(*v);
}

void OpenALBackend::Adopt(const std::shared_ptr<AudioClip>& clip) {
    if (clip) adopted_.push_back(clip);
}

// A clip a frame at most: converting a music loop takes a few milliseconds, and the first frames of
// a launch are where it would show.
void OpenALBackend::TakeInAdopted() {
    for (auto it = adopted_.begin(); it != adopted_.end(); ++it) {
        if (!(*it)->Ready()) continue;
        const std::shared_ptr<AudioClip> clip = *it;
        adopted_.erase(it);
        // The buffer now holds the sound (a 16-bit copy is half the floats); a clip that failed to
        // upload keeps its samples, as it would have without the hand-over.
        if (BufferFor(clip)) std::vector<float>().swap(clip->samples);
        return;
    }
}

void OpenALBackend::Update() {
    folding_.NextFrame();
    TakeInAdopted();
    for (auto& [id, v] : voices_) {
        ReclaimFinished(v);
        if (v.musicPending && v.musicClip->Ready()) {
            const bool play = v.playWhenReady;
            SetMusic(id, v.musicClip, v.loop);
            if (play) PlayMusic(id);
        }
    }
    if (canTellDisconnect_) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        if (!connected) LogOnce("disconnected", "the sound device went away; the game goes on silent");
    }
}

// On a machine with no sound card (headless CI, a server) alsa-lib prints a screenful of its own
// errors while OpenAL Soft probes it, for a situation the game reports in one line. Its error printer
// is swapped for a silent one while the device opens, through the copy OpenAL already loaded (nothing
// new is loaded, and nothing happens where OpenAL does without ALSA).
class AlsaProbeMuted {
public:
    AlsaProbeMuted() {
#ifdef AF_MUTE_ALSA_PROBE
        handle_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!handle_) return;
        setHandler_ = reinterpret_cast<SetHandler>(dlsym(handle_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&Discard);
#endif
    }
    ~AlsaProbeMuted() {
#ifdef AF_MUTE_ALSA_PROBE
        if (setHandler_) setHandler_(nullptr);  // alsa-lib's own printer again
        if (handle_) dlclose(handle_);
#endif
    }
    AlsaProbeMuted(const AlsaProbeMuted&) = delete;
    AlsaProbeMuted& operator=(const AlsaProbeMuted&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Discard(const char*, int, const char*, int, const char*, ...) {}
    void* handle_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

// Whether the player set OpenAL Soft's log level themselves, read before the game puts in its own.
bool playerChoseLogLevel = false;

ALCdevice* OpenDefaultDevice() {
    PrepareOpenALEnvironment();  // here only when the program did not do it before its threads started
    if (playerChoseLogLevel) return alcOpenDevice(nullptr);
    AlsaProbeMuted muted;
    return alcOpenDevice(nullptr);
}

}  // namespace

void PrepareOpenALEnvironment() {
    // OpenAL Soft reports every backend it tries on standard error; the game says what matters itself.
    // Someone who set a log level wants the details, theirs and ALSA's.
    static std::once_flag once;
    std::call_once(once, [] {
        playerChoseLogLevel = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
        if (!playerChoseLogLevel) setenv("ALSOFT_LOGLEVEL", "0", 1);
    });
}

std::unique_ptr<AudioBackend> OpenOpenALBackend() {
    ALCdevice* device = OpenDefaultDevice();
    if (!device) {
        Debug::Log("Sound: no audio device could be opened; the game plays silent"
                   " (ALSOFT_LOGLEVEL=3 shows why)");
        return nullptr;
    }
    // The device's output limiter takes the few moments where many sounds meet (a boss's death: a
    // string of explosions, its fanfare and the checkpoint jingle over the music) down under full scale
    // instead of clipping them. It is OpenAL Soft's default; asked for here so it does not depend on
    // the player's configuration. The wave-file backend limits the same way.
    // No effect sends either: this backend plays no reverb or other effects, and each send costs every one of
    // the library's voices its filter state (three quarters of a megabyte in all).
    const ALCint attributes[] = {
#ifdef ALC_OUTPUT_LIMITER_SOFT
        ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE,
#endif
#ifdef ALC_MAX_AUXILIARY_SENDS
        ALC_MAX_AUXILIARY_SENDS, 0,
#endif
        0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Debug::Log("Sound: the audio device opened but would not start; the game plays silent");
        return nullptr;
    }
    alGetError();  // start with a clean error state
    return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace af
