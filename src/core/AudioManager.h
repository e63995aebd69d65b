// The sound entry points game logic calls: play a built-in interface sound,
// play a registered clip or a random member of a numbered group, and the
// player's sound and music switches. Each static call forwards to the scene's
// AudioManager; with none in the scene it does nothing (no source, false).
#pragma once

#include <functional>
#include <string_view>

#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace Korvel::Audio {

enum class EnAudioType { SOUND = 0, MUSIC = 1 };

// A playing source. Empty for "no source", and once the source has been
// released.
using AudioSource = engine::Ref<engine::AudioSource>;

// The scene singleton behind the static entry points. The ...Local
// operations are where the playing machinery plugs in (override them or fill
// them in); this base plays nothing, returns no source and keeps both
// switches off.
class AudioManager : public stratum::Singleton<AudioManager> {
public:
    using EnAudioType = ::Korvel::Audio::EnAudioType;

    // Keys of the ten built-in interface sounds.
    static constexpr std::string_view TAP_BUTTON = "TapButton";
    static constexpr std::string_view ACTION_NOT_POSSIBLE = "ActionNotPossible";
    static constexpr std::string_view SPENT_MONEY = "SpentMoney";
    static constexpr std::string_view SPAWN_MONEY = "SpawnMoney";
    static constexpr std::string_view ADD_MONEY = "AddMoney";
    static constexpr std::string_view NOT_ENOUGH_MONEY = "NotEnoughMoney";
    static constexpr std::string_view SPENT_CRYSTAL = "SpentCrystal";
    static constexpr std::string_view SPAWN_CRYSTAL = "SpawnCrystal";
    static constexpr std::string_view ADD_CRYSTAL = "AddCrystal";
    static constexpr std::string_view NOT_ENOUGH_CRYSTAL = "NotEnoughCrystal";

    // One of the ten built-in sounds, once, as a sound effect; any other key
    // plays nothing.
    static void PlayDefault(std::string_view key);
    // The clip registered under `key`, or no source when there is none. For
    // a non-looping sound, `funcAfterFinish` (may be empty) runs 0.05 s of
    // real time after the clip has ended, and the source is then released.
    static AudioSource Play(std::string_view key, EnAudioType type = EnAudioType::SOUND, bool isLoop = false,
                            std::function<void()> funcAfterFinish = {});
    // As Play, for member `index` of the numbered group `keyGroup`.
    static AudioSource Play(std::string_view keyGroup, int index, EnAudioType type = EnAudioType::SOUND,
                            bool isLoop = false, std::function<void()> funcAfterFinish = {});
    // As Play, for a uniformly chosen member of the numbered group
    // `keyGroup` (member i has the key keyGroup followed by i in decimal).
    static AudioSource PlayRandom(std::string_view keyGroup, EnAudioType type = EnAudioType::SOUND,
                                  bool isLoop = false, std::function<void()> funcAfterFinish = {});

    // Stops and releases the first source started under `key` / that source;
    // nothing when there is none.
    static void Delete(std::string_view key);
    static void Delete(const AudioSource& source);

    // The player's switches; each change is saved at once.
    static bool GetStateSound();
    static bool GetStateMusic();
    static void SetStateSound(bool state);
    static void SetStateMusic(bool state);
    // The player's volumes, 0 (silent) to 1 (full; a new player's), heard
    // while the switch is on: a switched-off mixer stays silent at any
    // volume. Each change is clamped, saved and heard at once.
    static float GetVolumeSound();
    static float GetVolumeMusic();
    static void SetVolumeSound(float volume);
    static void SetVolumeMusic(float volume);
    // Whether sound and music go on while the window is hidden (false, the
    // default: they pause). Saved at once.
    static bool GetStateWhileHidden();
    static void SetStateWhileHidden(bool play);

    virtual void PlayDefaultLocal(std::string_view key);
    virtual AudioSource PlayLocal(std::string_view key, EnAudioType type, bool isLoop,
                                  std::function<void()> funcAfterFinish);
    // Members of the group `keyGroup`; 0 when there is no such group.
    virtual int GetGroupSize(std::string_view keyGroup) const;
    virtual void DeleteLocal(std::string_view key);
    virtual void DeleteLocal(const AudioSource& source);
    virtual void SetStateSoundLocal(bool state);
    virtual void SetStateMusicLocal(bool state);
    virtual void SetVolumeSoundLocal(float volume);
    virtual void SetVolumeMusicLocal(float volume);
    virtual bool PlaysWhileHiddenLocal() const;
    virtual void SetPlayWhileHiddenLocal(bool play);

protected:
    // The switches in force.
    bool soundState = false;
    bool musicState = false;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    // The manager in the scene, or nullptr. Never makes a host: an entry
    // point has nothing to do without a real manager.
    static AudioManager* Live();
};

}  // namespace Korvel::Audio
