#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * AudioDevice::Channels;

// Set when a failed open left the subsystem up (main thread only).
bool subsystemLeftUp = false;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    const auto start = std::chrono::steady_clock::now();
    const auto ms = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    if (subsystemLeftUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemLeftUp = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio", "no sound device ({}, {:.1f} ms); the game runs silently", SDL_GetError(), ms());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = AudioClip::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioDevice::Channels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No change allowed: SDL converts to what the card takes, so the
    // callback always fills float stereo at the mixer's rate.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id_ == 0) {
        Log::Info("audio", "no sound device ({}, {:.1f} ms); the game runs silently", SDL_GetError(), ms());
        subsystemLeftUp = true;
        return nullptr;
    }
    Log::Info("audio", "sound through {} at {} Hz, {} frames a buffer (opened in {:.1f} ms)", SDL_GetCurrentAudioDriver(),
              have.freq, have.samples, ms());
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ == 0) return;  // a failed open: the subsystem stays up (see Open)
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Start(Render render) {
    SDL_LockAudioDevice(id_);
    render_ = std::move(render);
    SDL_UnlockAudioDevice(id_);
    SDL_PauseAudioDevice(id_, 0);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (device->render_) device->render_(reinterpret_cast<float*>(stream), bytes / kFrameBytes);
    else std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace engine
