/*
 * Keeps voices in memory and logs the calls made on them, without producing sound. A method looks
 * its voice up through Find, changes that voice's state and then appends an entry through Record.
 * Calls on an unknown or destroyed id return early, so they change no state and leave no log
 * entry.
 */
#include "platform/audio/AudioBackend.h"

namespace af {

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(int voice) {
    // The range test runs before the cast, because a negative id would turn into a huge index.
    if (voice < 0 || voice >= static_cast<int>(voices.size())) return nullptr;
    Voice& v = voices[static_cast<size_t>(voice)];
    return v.destroyed ? nullptr : &v;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(int voice) const {
    return const_cast<RecordingAudioBackend*>(this)->Find(voice);
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::CallsOf(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& c : calls)
        if (c.what == what) found.push_back(c);
    return found;
}

void RecordingAudioBackend::Record(const char* what, int voice, const ClipRef& clip, float value) {
    calls.push_back({what, voice, clip ? clip->name : std::string(), value});
}

int RecordingAudioBackend::CreateVoice() {
    voices.emplace_back();
    // Destroyed voices keep their slot, so ids are not reused: create, create, destroy 0, create
    // yields 0, 1 and 2.
    const int id = static_cast<int>(voices.size()) - 1;
    Record("create", id, nullptr, 0);
    return id;
}

void RecordingAudioBackend::DestroyVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    v->destroyed = true;
    Record("destroy", voice, nullptr, 0);
}

void RecordingAudioBackend::SetMusic(int voice, const ClipRef& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    v->music = clip;
    v->loop = loop;
    v->playing = false;  // a new clip stops the old music, as a device does
    Record("music", voice, clip, loop ? 1.0f : 0.0f);
}

void RecordingAudioBackend::PlayMusic(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Without a clip the voice stays stopped, yet the call is still logged, with an empty name.
    v->playing = v->music != nullptr;
    Record("play", voice, v->music, 0);
}

void RecordingAudioBackend::StopMusic(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    Record("stop", voice, v->music, 0);
}

bool RecordingAudioBackend::IsMusicPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void RecordingAudioBackend::PlayOneShot(int voice, const ClipRef& clip, float volumeScale) {
    Voice* v = Find(voice);
    // A null clip is dropped unlogged here, whereas SetMusic accepts null and logs it.
    if (!v || !clip) return;
    v->oneShots.push_back(clip->name);
    Record("oneshot", voice, clip, volumeScale);
}

void RecordingAudioBackend::SetPitch(int voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    v->pitch = pitch;
    Record("pitch", voice, nullptr, pitch);
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    Record("volume", voice, nullptr, volume);
}

}  // namespace af
