/*
 * Resolves keys to clips, plays each on a source of its own, and keeps the mixers at the player's
 * levels. A play runs from GetClip or GetClipDefault through ClipToSource into playingSources, and
 * for a sound that ends, a timer leads to DeleteLocal. The switch and volume setters store the
 * value, save it and hand it to ApplyLevel. That step does nothing until Awake has found the
 * snapshots, so Awake must come before any level change.
 */
#include "audio/MixerAudioManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/SoundBank.h"
#include "core/SaveManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Korvel::Audio {
namespace {

// A volume from a caller or an edited store: clamped, and full for NaN.
float UnitVolume(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

// Real seconds a finished sound is kept before its source is released.
constexpr float kReleaseDelay = 0.05f;

}  // namespace

std::shared_ptr<engine::AudioMixer> MixerAudioManager::MakeMixer(std::string name) {
    auto mixer = std::make_shared<engine::AudioMixer>(std::move(name));
    // Awake looks both snapshots up by these names, and ApplyLevel leaves a mixer alone when
    // either pointer is null.
    mixer->AddSnapshot("Default", 1.0f);
    mixer->AddSnapshot("Mute", 0.0f);
    return mixer;
}

void MixerAudioManager::UseBank(const SoundBank& bank) {
    sounds.clear();
    groups.clear();
    for (const SoundBank::Entry& entry : bank.sounds) sounds.push_back({entry.key, entry.clip});
    for (const SoundBank::Group& group : bank.groups) groups.push_back({group.key, group.clips});
    // Searches `sounds`, so that list must be filled first. A key the bank lacks sets its slot to
    // null, which also clears a clip left from an earlier bank.
    auto slot = [this](std::string_view key) -> engine::AudioClipPtr {
        for (const Atributes& a : sounds)
            if (a.key == key) return a.clip;
        return nullptr;
    };
    tapButton = slot(TAP_BUTTON);
    actionNotPossible = slot(ACTION_NOT_POSSIBLE);
    spentMoney = slot(SPENT_MONEY);
    spawnMoney = slot(SPAWN_MONEY);
    addMoney = slot(ADD_MONEY);
    notEnoughMoney = slot(NOT_ENOUGH_MONEY);
    spentCrystal = slot(SPENT_CRYSTAL);
    spawnCrystal = slot(SPAWN_CRYSTAL);
    addCrystal = slot(ADD_CRYSTAL);
    notEnoughCrystal = slot(NOT_ENOUGH_CRYSTAL);
}

engine::AudioClipPtr MixerAudioManager::GetClip(std::string_view key) const {
    // Single sounds win over group members: a sound registered as "storm2" hides member 2 of the
    // group "storm". Among equal keys the first registered is found.
    for (const Atributes& a : sounds)
        if (a.key == key) return a.clip;
    for (const SoundsGroup& group : groups)
        for (size_t i = 0; i < group.clips.size(); ++i)
            if (group.key + std::to_string(i) == key) return group.clips[i];
    return nullptr;
}

engine::AudioClipPtr MixerAudioManager::GetClipDefault(std::string_view key) const {
    // Holds pointers to the slots, so it sees their present clips. `sounds` is not consulted: a
    // slot changed after UseBank plays its new clip here, while GetClip still finds the registered
    // one.
    const std::pair<std::string_view, const engine::AudioClipPtr*> slots[] = {
        {TAP_BUTTON, &tapButton},       {ACTION_NOT_POSSIBLE, &actionNotPossible},
        {SPENT_MONEY, &spentMoney},     {SPAWN_MONEY, &spawnMoney},
        {ADD_MONEY, &addMoney},         {NOT_ENOUGH_MONEY, &notEnoughMoney},
        {SPENT_CRYSTAL, &spentCrystal}, {SPAWN_CRYSTAL, &spawnCrystal},
        {ADD_CRYSTAL, &addCrystal},     {NOT_ENOUGH_CRYSTAL, &notEnoughCrystal},
    };
    for (const auto& [constant, clip] : slots)
        if (constant == key) return *clip;
    return nullptr;
}

int MixerAudioManager::GetGroupSize(std::string_view keyGroup) const {
    // An unknown group and an empty one both give 0; otherwise the valid member numbers run from 0
    // to the size less one.
    for (const SoundsGroup& group : groups)
        if (group.key == keyGroup) return static_cast<int>(group.clips.size());
    return 0;
}

AudioSource MixerAudioManager::ClipToSource(const engine::AudioClipPtr& clip, EnAudioType type, bool isLoop) {
    if (!clip) return {};
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    const std::shared_ptr<engine::AudioMixer>& mixer = type == EnAudioType::MUSIC ? musicMixer : soundMixer;
    // Falls back to group 0 if the lookup gives a negative index. Without a mixer the source keeps
    // its own default output.
    if (mixer) source.SetOutput(mixer, std::max(0, mixer->FindGroup("Master")));
    source.clip = clip;
    source.loop = isLoop;
    return &source;
}

AudioSource MixerAudioManager::Play(const engine::AudioClipPtr& clip, std::string_view key, EnAudioType type,
                                    bool isLoop, std::function<void()> funcAfterFinish) {
    AudioSource source = ClipToSource(clip, type, isLoop);
    // Without a clip nothing is scheduled either, so funcAfterFinish never runs for an unknown
    // key.
    if (!source) return {};
    source->label = std::string(key);
    // Entries whose source someone else destroyed would only pile up.
    std::erase_if(playingSources, [](const AudioPair& pair) { return !pair.source; });
    playingSources.push_back({std::string(key), source});
    source->Play();
    // A looping sound has no end: it gets no timer, its funcAfterFinish is dropped, and it plays
    // until someone deletes it.
    if (!isLoop) {
        Invoke(
            [this, source, func = std::move(funcAfterFinish)] {
                // The callback runs before the release, so the source is still there for it unless
                // it was deleted earlier. Deleting a sound early does not cancel this timer: the
                // callback still runs, and the DeleteLocal after it finds nothing to do.
                if (func) func();
                DeleteLocal(source);
            },
            static_cast<float>(clip->Length()) + kReleaseDelay);
    }
    return source;
}

AudioSource MixerAudioManager::PlayLocal(std::string_view key, EnAudioType type, bool isLoop,
                                         std::function<void()> funcAfterFinish) {
    return Play(GetClip(key), key, type, isLoop, std::move(funcAfterFinish));
}

void MixerAudioManager::PlayDefaultLocal(std::string_view key) {
    Play(GetClipDefault(key), key, EnAudioType::SOUND, false, {});
}

void MixerAudioManager::DeleteLocal(std::string_view key) {
    // Entries are in start order, so with several plays of one key a call removes the oldest and
    // leaves the others playing.
    const auto it = std::find_if(playingSources.begin(), playingSources.end(),
                                 [key](const AudioPair& pair) { return pair.key == key; });
    if (it == playingSources.end()) return;
    // Copied before the erase, which would destroy the handle that `it` points at.
    const AudioSource source = it->source;
    playingSources.erase(it);
    if (engine::AudioSource* live = source.Get()) {
        live->Stop();
        engine::World::Current().Destroy(*live);
    }
}

void MixerAudioManager::DeleteLocal(const AudioSource& source) {
    if (!source) return;
    const auto it = std::find_if(playingSources.begin(), playingSources.end(),
                                 [&source](const AudioPair& pair) { return pair.source == source; });
    // Only sources started through Play are listed; one made by ClipToSource alone is left
    // untouched, as is one already deleted.
    if (it == playingSources.end()) return;
    playingSources.erase(it);
    source->Stop();
    engine::World::Current().Destroy(*source.Get());
}

engine::Routine MixerAudioManager::InvokeAfter(std::function<void()> func, float time) {
    // Both parameters are taken by value so that they live in the coroutine's frame; Invoke has
    // long returned when the wait ends.
    co_await engine::WaitRealtime(time);
    if (func) func();
}

void MixerAudioManager::Invoke(std::function<void()> func, float time) {
    StartRoutine(InvokeAfter(std::move(func), time));
}

void MixerAudioManager::ApplyLevel(engine::AudioMixer* mixer, const engine::AudioMixer::Snapshot* on,
                                   const engine::AudioMixer::Snapshot* off, bool state, float volume) {
    if (!mixer || !on || !off) return;
    if (!state) {
        mixer->TransitionToSnapshot(*off, 0.0f);
        return;
    }
    // Scales a copy, so that the stored snapshot stays at full level. Scaling it in place would
    // add up: volume 0.5 gives a gain of 0.25, and applying it again would give 0.0625.
    engine::AudioMixer::Snapshot heard = *on;
    for (float& v : heard.volumes) v *= volume * volume;
    mixer->TransitionToSnapshot(heard, 0.0f);
}

void MixerAudioManager::SetStateSoundLocal(bool state) {
    soundState = state;
    Save::SaveManager::SetKey("Sound", state);
    // The saved volume goes along, so switching on returns to the level chosen before, even if it
    // was changed while off.
    ApplyLevel(soundMixer.get(), soundDefault_, soundMute_, soundState, soundVolume);
}

void MixerAudioManager::SetStateMusicLocal(bool state) {
    musicState = state;
    Save::SaveManager::SetKey("Music", state);
    ApplyLevel(musicMixer.get(), musicDefault_, musicMute_, musicState, musicVolume);
}

void MixerAudioManager::SetVolumeSoundLocal(float volume) {
    // Cleaned before it is saved, so the store receives a number from 0 to 1. While the switch is
    // off, ApplyLevel keeps the mixer muted and the new volume waits for the switch.
    soundVolume = UnitVolume(volume);
    Save::SaveManager::SetKey("SoundVolume", soundVolume);
    ApplyLevel(soundMixer.get(), soundDefault_, soundMute_, soundState, soundVolume);
}

void MixerAudioManager::SetVolumeMusicLocal(float volume) {
    musicVolume = UnitVolume(volume);
    Save::SaveManager::SetKey("MusicVolume", musicVolume);
    ApplyLevel(musicMixer.get(), musicDefault_, musicMute_, musicState, musicVolume);
}

void MixerAudioManager::SetPlayWhileHidden(bool play) {
    playWhileHidden_ = play;
    Save::SaveManager::SetKey("SoundWhileHidden", play);
}

bool MixerAudioManager::PausesWhenHidden(bool visible) {
    if (visible) return false;
    // May be asked with no world loaded, so that is checked before the search for a manager.
    const auto* manager = engine::World::HasCurrent()
                              ? engine::World::Current().FindObjectOfType<MixerAudioManager>()
                              : nullptr;
    return !(manager && manager->PlaysWhileHidden());
}

std::vector<engine::AudioMixer::Played> MixerAudioManager::TakePlayed() {
    std::vector<engine::AudioMixer::Played> played;
    for (const auto& mixer : {soundMixer, musicMixer}) {
        if (!mixer) continue;
        std::vector<engine::AudioMixer::Played> some = mixer->TakePlayed();
        played.insert(played.end(), some.begin(), some.end());
    }
    // The two lists were simply joined; the sequence number is what puts sounds and music back
    // into one order.
    std::sort(played.begin(), played.end(),
              [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
    return played;
}

void MixerAudioManager::Awake() {
    // A mixer supplied from outside must be set before this point: the snapshot pointers below
    // belong to the mixers found here and would not follow a later replacement.
    if (!soundMixer) soundMixer = MakeMixer("Sound");
    if (!musicMixer) musicMixer = MakeMixer("Music");
    soundDefault_ = soundMixer->FindSnapshot("Default");
    soundMute_ = soundMixer->FindSnapshot("Mute");
    musicDefault_ = musicMixer->FindSnapshot("Default");
    musicMute_ = musicMixer->FindSnapshot("Mute");
    soundState = Save::SaveManager::GetKey("Sound", true);
    musicState = Save::SaveManager::GetKey("Music", true);
    playWhileHidden_ = Save::SaveManager::GetKey("SoundWhileHidden", false);
    // Only read here; the volumes reach the mixers when Start applies the switches.
    soundVolume = UnitVolume(Save::SaveManager::GetKey("SoundVolume", 1.0f));
    musicVolume = UnitVolume(Save::SaveManager::GetKey("MusicVolume", 1.0f));
    if (auto* listener = engine::World::Current().FindObjectOfType<engine::AudioListener>()) {
        listener->AddMixer(soundMixer);
        listener->AddMixer(musicMixer);
    }
}

void MixerAudioManager::Start() {
    SetStateSound(soundState);
    SetStateMusic(musicState);
}

}  // namespace Korvel::Audio
