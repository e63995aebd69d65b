// The scene's audio manager: plays sounds and music by key through the
// engine's mixer and carries the player's sound and music switches. It is
// what the static entry points of AudioManager reach.
//
// Clips are registered under keys, singly (`sounds`) or in numbered groups
// (`groups`: member i of "storm" is "storm2" for i = 2); the ten frequent
// interface sounds have slots of their own. Every play adds its own
// AudioSource to this object, routed to the "Master" group of the sound or
// the music mixer, and a non-looping one is released 0.05 s of real time
// after its clip has ended. The switches move a mixer to its "Default"
// snapshot (scaled by the player's volume) or to "Mute", so playing never
// needs to look at them.
//
// Start-up: Awake makes the two mixers (unless given), finds their
// snapshots, reads "Sound" and "Music" (default on), their volumes and
// "SoundWhileHidden" (default off) and hands the mixers to the scene's AudioListener when there
// is one; Start applies both switches, which writes them back.
//
// While the window is hidden, sound and music pause (the listener fades out
// and holds every voice where it was), unless the player chose to keep them
// playing: the desktop loop asks PausesWhenHidden when the window hides.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/time/Routine.h"

namespace Korvel::Audio {

class SoundBank;

class MixerAudioManager : public AudioManager {
public:
    struct Atributes {
        std::string key;
        engine::AudioClipPtr clip;
    };
    struct SoundsGroup {
        std::string key;
        std::vector<engine::AudioClipPtr> clips;
    };
    struct AudioPair {
        std::string key;
        AudioSource source;
    };

    std::shared_ptr<engine::AudioMixer> soundMixer;
    std::shared_ptr<engine::AudioMixer> musicMixer;
    std::vector<Atributes> sounds;
    std::vector<SoundsGroup> groups;
    engine::AudioClipPtr tapButton, actionNotPossible, spentMoney, spawnMoney, addMoney, notEnoughMoney,
        spentCrystal, spawnCrystal, addCrystal, notEnoughCrystal;
    // In start order.
    std::vector<AudioPair> playingSources;

    // Fills `sounds`, `groups` and the ten slots from a bank.
    void UseBank(const SoundBank& bank);

    engine::AudioClipPtr GetClip(std::string_view key) const;
    engine::AudioClipPtr GetClipDefault(std::string_view key) const;
    int GetGroupSize(std::string_view keyGroup) const override;
    // A new, stopped source on this object for `clip`; none without a clip.
    AudioSource ClipToSource(const engine::AudioClipPtr& clip, EnAudioType type, bool isLoop);

    AudioSource PlayLocal(std::string_view key, EnAudioType type, bool isLoop,
                          std::function<void()> funcAfterFinish) override;
    void PlayDefaultLocal(std::string_view key) override;
    void DeleteLocal(std::string_view key) override;
    void DeleteLocal(const AudioSource& source) override;
    // Runs `func` (if set) after `time` real seconds.
    void Invoke(std::function<void()> func, float time);
    void SetStateSoundLocal(bool state) override;
    void SetStateMusicLocal(bool state) override;
    // Saved under "SoundVolume" and "MusicVolume" (floats, 1 when absent).
    // The mixer's gain is the square of the volume, so the slider's steps
    // sound about even.
    void SetVolumeSoundLocal(float volume) override;
    void SetVolumeMusicLocal(float volume) override;
    // The player's choice for a hidden window; saved under "SoundWhileHidden".
    bool PlaysWhileHidden() const { return playWhileHidden_; }
    void SetPlayWhileHidden(bool play);
    bool PlaysWhileHiddenLocal() const override { return playWhileHidden_; }
    void SetPlayWhileHiddenLocal(bool play) override { SetPlayWhileHidden(play); }
    // What the listener should do for a window that is `visible` or not,
    // with the scene's manager if there is one (none: pause, the default).
    static bool PausesWhenHidden(bool visible);

    // Both mixers' starts since the last call, in start order.
    std::vector<engine::AudioMixer::Played> TakePlayed();

    void Awake() override;
    void Start() override;

    // A mixer with the group "Master" and the snapshots "Default" (Master at
    // full volume) and "Mute" (silent).
    static std::shared_ptr<engine::AudioMixer> MakeMixer(std::string name);

private:
    engine::Routine InvokeAfter(std::function<void()> func, float time);
    // Moves the mixer to its "Mute" snapshot (off) or to "Default" at the volume.
    static void ApplyLevel(engine::AudioMixer* mixer, const engine::AudioMixer::Snapshot* on,
                           const engine::AudioMixer::Snapshot* off, bool state, float volume);
    AudioSource Play(const engine::AudioClipPtr& clip, std::string_view key, EnAudioType type, bool isLoop,
                     std::function<void()> funcAfterFinish);

    const engine::AudioMixer::Snapshot* soundDefault_ = nullptr;
    const engine::AudioMixer::Snapshot* soundMute_ = nullptr;
    const engine::AudioMixer::Snapshot* musicDefault_ = nullptr;
    const engine::AudioMixer::Snapshot* musicMute_ = nullptr;
    bool playWhileHidden_ = false;
};

}  // namespace Korvel::Audio
