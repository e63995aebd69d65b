/*
 * Keeps one sound's playing state in step with its mixer: Play and SetOutput attach it, and Stop,
 * disabling and destruction detach it.
 */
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
    // A group index the mixer doesn't have falls back to 0, its Master group.
    const auto groupIn = [group](const AudioMixer* m) { return m && group >= 0 && group < m->GroupCount() ? group : 0; };
    if (mixer_ && mixer == mixer_) {
        group_ = groupIn(mixer_.get());
        mixer_->Route(*this);
        return;
    }
    // Read before Detach, which clears attached_. The move to another mixer attaches without a
    // journal entry, as it is not a new play.
    const bool wasPlaying = playing_ && attached_;
    if (mixer_) mixer_->Detach(*this);
    mixer_ = std::move(mixer);
    group_ = groupIn(mixer_.get());
    if (wasPlaying && mixer_ && clip && clip->Frames() > 0) mixer_->Attach(*this, 0, false);
    else playing_ = false;
}

void AudioSource::Play() {
    if (!clip || !mixer_ || clip->Frames() == 0) return;
    // Set before Attach, which turns it off again when crowding leaves the copy out.
    playing_ = true;
    const uint64_t frame = World::HasCurrent() ? World::Current().clock().FrameCount() : 0;
    mixer_->Attach(*this, frame, true);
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
