// The sound entry points: each forwards to the scene's AudioManager.
#include "core/AudioManager.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace Korvel::Audio {

// Passes static sound calls on to the AudioManager in the current scene. Live finds that manager
// without creating one, and each static entry point then calls a virtual ...Local method or reads
// a field; without a manager it does nothing or returns an empty source, false or zero. The
// ...Local bodies here are silent defaults, so audible behaviour has to come from overrides.
AudioManager* AudioManager::Live() {
    if (HasInstance()) return &Instance();
    // Not read yet: take the scene's manager if there is one (Instance then
    // finds and keeps the same component), but never make a host for it.
    if (!engine::World::HasCurrent() || !engine::FindObjectOfType<AudioManager>()) return nullptr;
    return &Instance();
}

void AudioManager::PlayDefault(std::string_view key) {
    if (AudioManager* manager = Live()) manager->PlayDefaultLocal(key);
}

// Without a manager, funcAfterFinish is dropped without running, so callers must not rely on it
// for required work.
AudioSource AudioManager::Play(std::string_view key, EnAudioType type, bool isLoop,
                               std::function<void()> funcAfterFinish) {
    AudioManager* manager = Live();
    if (!manager) return {};
    return manager->PlayLocal(key, type, isLoop, std::move(funcAfterFinish));
}

AudioSource AudioManager::Play(std::string_view keyGroup, int index, EnAudioType type, bool isLoop,
                               std::function<void()> funcAfterFinish) {
    AudioManager* manager = Live();
    if (!manager) return {};
    // The key is the group name followed directly by the decimal index: "Hit" and 3 give "Hit3".
    return manager->PlayLocal(std::string(keyGroup) + std::to_string(index), type, isLoop,
                              std::move(funcAfterFinish));
}

AudioSource AudioManager::PlayRandom(std::string_view keyGroup, EnAudioType type, bool isLoop,
                                     std::function<void()> funcAfterFinish) {
    AudioManager* manager = Live();
    if (!manager) return {};
    // A missing or empty group gives index 0, whose key has no clip.
    const int index = engine::Random::Cosmetic().Range(0, manager->GetGroupSize(keyGroup));
    // The base GetGroupSize returns 0, so there a group "Hit" leads to the key "Hit0".
    return manager->PlayLocal(std::string(keyGroup) + std::to_string(index), type, isLoop,
                              std::move(funcAfterFinish));
}

void AudioManager::Delete(std::string_view key) {
    if (AudioManager* manager = Live()) manager->DeleteLocal(key);
}

void AudioManager::Delete(const AudioSource& source) {
    if (AudioManager* manager = Live()) manager->DeleteLocal(source);
}

bool AudioManager::GetStateSound() {
    AudioManager* manager = Live();
    // Reads the field directly and not through a virtual call, so an override of
    // SetStateSoundLocal must keep soundState up to date for this to be right.
    return manager && manager->soundState;
}

bool AudioManager::GetStateMusic() {
    AudioManager* manager = Live();
    return manager && manager->musicState;
}

void AudioManager::SetStateSound(bool state) {
    if (AudioManager* manager = Live()) manager->SetStateSoundLocal(state);
}

void AudioManager::SetStateMusic(bool state) {
    if (AudioManager* manager = Live()) manager->SetStateMusicLocal(state);
}

float AudioManager::GetVolumeSound() {
    AudioManager* manager = Live();
    // Zero here means no manager; a manager whose volume was not changed gives 1.
    return manager ? manager->soundVolume : 0.0f;
}

float AudioManager::GetVolumeMusic() {
    AudioManager* manager = Live();
    return manager ? manager->musicVolume : 0.0f;
}

void AudioManager::SetVolumeSound(float volume) {
    // The value is passed on as given, so keeping it within 0 to 1 is up to the override.
    if (AudioManager* manager = Live()) manager->SetVolumeSoundLocal(volume);
}

void AudioManager::SetVolumeMusic(float volume) {
    if (AudioManager* manager = Live()) manager->SetVolumeMusicLocal(volume);
}

bool AudioManager::GetStateWhileHidden() {
    AudioManager* manager = Live();
    // Unlike the sound and music switches, this one has no field in the base class, so an override
    // supplies both the getter and the setter.
    return manager && manager->PlaysWhileHiddenLocal();
}

void AudioManager::SetStateWhileHidden(bool play) {
    if (AudioManager* manager = Live()) manager->SetPlayWhileHiddenLocal(play);
}

void AudioManager::PlayDefaultLocal(std::string_view /*key*/) {}

AudioSource AudioManager::PlayLocal(std::string_view /*key*/, EnAudioType /*type*/, bool /*isLoop*/,
                                    std::function<void()> /*funcAfterFinish*/) {
    // The callback is destroyed without being called, as no clip ever finishes here.
    return {};
}

int AudioManager::GetGroupSize(std::string_view /*keyGroup*/) const {
    return 0;
}

void AudioManager::DeleteLocal(std::string_view /*key*/) {}

void AudioManager::DeleteLocal(const AudioSource& /*source*/) {}

// Leaves soundState as it is, so with the base class GetStateSound still returns false after
// SetStateSound(true).
void AudioManager::SetStateSoundLocal(bool /*state*/) {}

void AudioManager::SetStateMusicLocal(bool /*state*/) {}

// Likewise stores nothing, so soundVolume keeps its initial 1.
void AudioManager::SetVolumeSoundLocal(float /*volume*/) {}

void AudioManager::SetVolumeMusicLocal(float /*volume*/) {}

bool AudioManager::PlaysWhileHiddenLocal() const { return false; }

void AudioManager::SetPlayWhileHiddenLocal(bool /*play*/) {}

}  // namespace Korvel::Audio
