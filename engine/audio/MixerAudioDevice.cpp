/*
 * Plays clips through SDL_mixer by tying voice ids to mixer channels. play gives out an id, then
 * either starts the sound at once or parks it in waiting_ until beforeUpdate finds the clip ready;
 * both ways lead through start, which converts the clip, picks a channel and notes the voice
 * there. stop, isPlaying and setVolume look in both places, as a voice may be in either.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/QuietAlsa.h"

namespace nock {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kInitialChannels = 16;

// SDL's audio is left running when a device closes or fails to open: quitting it waits for the
// driver's device-watching thread, which sleeps in steps of 100 ms (a stall at start-up on a
// machine without sound, and at exit). Only another open, which may ask for another driver,
// quits it first.
bool audioLeftRunning = false;

bool startAudio(std::string& error) {
    if (audioLeftRunning) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioLeftRunning = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

int mixerVolume(float volume, bool muted) {
    return muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    QuietAlsa quiet;
    if (!startAudio(error)) return nullptr;
    // Floats, so that sounds summed over full scale are still whole when the limiter sees them.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // The subsystem is up although the mixer is not; the flag makes the next startAudio quit
        // it first, so that each init is matched by one quit.
        audioLeftRunning = true;
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), outChannels_(channels), limiter_(frequency, channels) {
    Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(1);  // the music channel is never picked for a one-shot
    channelVoice_.assign(kInitialChannels, 0);
    // A mix in any other format has been clamped already; limiting it would only bend it further.
    if (format_ == AUDIO_F32SYS) {
        Mix_SetPostMix(&MixerAudioDevice::limitMix, this);
        limiting_ = true;
    }
}

MixerAudioDevice::~MixerAudioDevice() {
    // The order matters: the callback holds `this`, so it goes first, and channels are halted
    // before the chunks they read are freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    audioLeftRunning = true;
}

// Each clip is converted once and cached by its address. The cache entry shares ownership of the
// clip, so that address cannot be reused by another clip while the entry exists. Failures are not
// cached and are tried again at the next play.
Mix_Chunk* MixerAudioDevice::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    const std::vector<float>& samples = clip->samples();
    if (samples.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), format_,
                          static_cast<Uint8>(outChannels_), frequency_) < 0) {
        return nullptr;
    }
    Converted converted{clip, {}, nullptr};
    cvt.len = static_cast<int>(samples.size() * sizeof(float));
    // SDL converts in place, so the buffer must hold the largest intermediate size: 1000 mono
    // floats are 4000 bytes, and going to stereo at the same rate and format needs 8000.
    converted.pcm.resize(static_cast<std::size_t>(cvt.len) *
                         static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.pcm.data(), samples.data(), static_cast<std::size_t>(cvt.len));
    cvt.buf = converted.pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const auto bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // The chunk only points at the PCM bytes. Moving the vector into the map keeps its heap block,
    // so the pointer stays good; copying it would not.
    converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), bytes);
    if (!converted.chunk) return nullptr;
    return chunks_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

void MixerAudioDevice::limitMix(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    const auto frameBytes = sizeof(float) * static_cast<std::size_t>(std::max(1, device->outChannels_));
    device->limiter_.process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

int MixerAudioDevice::freeChannel(bool loop) {
    // A second loop started while the first still plays falls through to the ordinary channels.
    if (loop && !Mix_Playing(kMusicChannel)) return kMusicChannel;
    for (int ch = 1; ch < channelCount(); ++ch) {
        if (!Mix_Playing(ch)) return ch;
    }
    // Every channel is busy: add more rather than cut a sound off.
    const int first = channelCount();
    // From 16 channels this goes to 32 and returns 16, the first new one. channelVoice_ must grow
    // in step, since its size serves as the channel count.
    Mix_AllocateChannels(first * 2);
    channelVoice_.resize(static_cast<std::size_t>(first) * 2, 0);
    return first;
}

// A channel keeps its voice id after the sound has run out, until another takes its place, so a
// match here does not mean the voice is still playing.
int MixerAudioDevice::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

VoiceId MixerAudioDevice::play(const PlayRequest& request) {
    if (!request.clip) return 0;
    const VoiceId voice = nextVoice_++;
    if (!request.clip->ready()) {
        waiting_.push_back({voice, request, SDL_GetTicks64()});
        return voice;
    }
    return start(voice, request) ? voice : 0;
}

bool MixerAudioDevice::start(VoiceId voice, const PlayRequest& request) {
    Mix_Chunk* chunk = chunkFor(request.clip);
    if (!chunk) return false;
    const int ch = freeChannel(request.loop);
    Mix_Volume(ch, mixerVolume(request.volume, request.muted));  // before it starts: no loud blip
    if (Mix_PlayChannel(ch, chunk, request.loop ? -1 : 0) < 0) return false;
    channelVoice_[static_cast<std::size_t>(ch)] = voice;
    return true;
}

void MixerAudioDevice::beforeUpdate() {
    if (waiting_.empty()) return;
    const std::uint64_t now = SDL_GetTicks64();
    std::erase_if(waiting_, [&](const Waiting& w) {
        // A loop waits as long as it takes; a one-shot only up to the lag limit. With 250 ms, one
        // asked for at 1000 starts if a tick at 1200 finds it ready, and is dropped at 1300 either
        // way. start must not touch waiting_, which is being compacted around this call.
        if (!w.request.clip->ready()) return !w.request.loop && now - w.askedAtMs > mostLagMs_;
        if (w.request.loop || now - w.askedAtMs <= mostLagMs_) start(w.voice, w.request);
        return true;
    });
}

MixerAudioDevice::Waiting* MixerAudioDevice::waiting(VoiceId voice) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(),
                           [voice](const Waiting& w) { return w.voice == voice; });
    return it == waiting_.end() ? nullptr : &*it;
}

void MixerAudioDevice::stop(VoiceId voice) {
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<std::size_t>(ch)] = 0;
}

bool MixerAudioDevice::isPlaying(VoiceId voice) const {
    // A waiting voice counts as playing; otherwise AudioSource would prune its id and could no
    // longer stop it or change its volume.
    if (std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; }))
        return true;
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioDevice::setVolume(VoiceId voice, float volume, bool muted) {
    if (Waiting* w = waiting(voice)) {
        w->request.volume = volume;
        w->request.muted = muted;
        return;
    }
    const int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixerVolume(volume, muted));
}

}  // namespace nock
