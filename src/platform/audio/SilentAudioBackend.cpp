/*
 * Tracks just enough voice state to answer whether music is playing, with no output and no log.
 * Ids are indexes into voices_, and a destroyed id goes on freeIds_ for CreateVoice to hand out
 * again, so a stale id may later name another voice.
 */
#include "platform/audio/AudioBackend.h"

namespace af {

SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<size_t>(voice)];
    return v.live ? &v : nullptr;
}

int SilentAudioBackend::CreateVoice() {
    if (!freeIds_.empty()) {
        const int id = freeIds_.back();
        freeIds_.pop_back();
        voices_[static_cast<size_t>(id)] = Voice{};
        return id;
    }
    voices_.emplace_back();
    return static_cast<int>(voices_.size()) - 1;
}

void SilentAudioBackend::DestroyVoice(int voice) {
    if (Voice* v = Find(voice)) {
        v->live = false;
        // Find rejects a dead voice, so destroying twice cannot queue an id twice and give two
        // callers the same voice.
        freeIds_.push_back(voice);
    }
}

void SilentAudioBackend::SetMusic(int voice, const ClipRef& clip, bool) {
    if (Voice* v = Find(voice)) {
        v->hasMusic = clip != nullptr;
        v->playing = false;  // a new clip stops the old music, as a device does
    }
}

void SilentAudioBackend::PlayMusic(int voice) {
    if (Voice* v = Find(voice)) v->playing = v->hasMusic;
}

void SilentAudioBackend::StopMusic(int voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

bool SilentAudioBackend::IsMusicPlaying(int voice) const {
    return const_cast<SilentAudioBackend*>(this)->Find(voice) && voices_[static_cast<size_t>(voice)].playing;
}

}  // namespace af
