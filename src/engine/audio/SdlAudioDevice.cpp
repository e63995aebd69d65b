#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kAheadFrames = AudioClip::SampleRate / 20;  // 50 ms
constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * AudioDevice::Channels;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio", "no sound device ({}); the game runs silently", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioDevice::Channels;
    want.samples = 1024;
    want.callback = nullptr;  // queued: the game's thread pushes
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Info("audio", "no sound device ({}); the game runs silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    Log::Info("audio", "sound through {} at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::FramesWanted(double /*realSeconds*/) {
    // The card's own clock paces the mix: top the queue up to the lead.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(id_)) / kFrameBytes;
    return queued < kAheadFrames ? kAheadFrames - queued : 0;
}

void SdlAudioDevice::Write(const float* interleaved, int frames) {
    if (SDL_QueueAudio(id_, interleaved, static_cast<Uint32>(frames * kFrameBytes)) != 0)
        Log::Warning("audio", "the sound queue refused {} frames: {}", frames, SDL_GetError());
}

}  // namespace engine
