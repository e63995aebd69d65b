#include "engine/audio/AudioSource.h"

#include <cassert>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/World.h"

namespace engine {

AudioSource::~AudioSource() {
    // Destruction normally went through OnDestroy; a component torn down with
    // its World must not leave a dangling voice either.
    if (mixer_) mixer_->Detach(*this);
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, int group) {
    const bool wasPlaying = playing_;
    if (mixer_) mixer_->Detach(*this);
    mixer_ = std::move(mixer);
    group_ = mixer_ && group >= 0 && group < mixer_->GroupCount() ? group : 0;
    if (wasPlaying && mixer_) {
        mixer_->voices_.push_back(this);
        attached_ = true;
    } else {
        playing_ = false;
    }
}

void AudioSource::Play() {
    if (!clip || !mixer_ || clip->Frames() == 0) return;
    position_ = 0;
    fadeIn_ = kFadeInFrames;
    playing_ = true;
    const uint64_t frame = World::HasCurrent() ? World::Current().clock().FrameCount() : 0;
    mixer_->Attach(*this, frame);
}

void AudioSource::Stop() {
    playing_ = false;
    if (mixer_) mixer_->Detach(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
