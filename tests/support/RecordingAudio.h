// An audio manager for scene tests that plays nothing and writes every sound
// the game asks for to a journal, one line a call:
//   "sound KEY"                 a built-in interface sound (PlayDefault)
//   "play KEY[ music][ loop]"   a clip (Play, PlayRandom, a group member)
// `context`, when set, is appended to every line (a test that needs to know
// what was on screen at the moment of the sound says so there).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AudioManager.h"
#include "support/Journal.h"

namespace stratum::testing {

class RecordingAudio : public Korvel::Audio::AudioManager {
public:
    void PlayDefaultLocal(std::string_view key) override { Note("sound " + std::string(key)); }
    Korvel::Audio::AudioSource PlayLocal(std::string_view key, EnAudioType type, bool isLoop,
                                         std::function<void()> funcAfterFinish) override {
        Note("play " + std::string(key) + (type == EnAudioType::MUSIC ? " music" : "") +
             (isLoop ? " loop" : ""));
        if (funcAfterFinish) afterFinish.push_back(std::move(funcAfterFinish));
        return source;
    }
    int GetGroupSize(std::string_view keyGroup) const override {
        const auto found = groupSizes.find(keyGroup);
        return found == groupSizes.end() ? 0 : found->second;
    }
    // The switches are kept, not saved.
    void SetStateSoundLocal(bool state) override { soundState = state; }
    void SetStateMusicLocal(bool state) override { musicState = state; }

    // Runs the kept after-finish callbacks, as if every clip had ended.
    void FinishAll() {
        auto pending = std::move(afterFinish);
        afterFinish.clear();
        for (auto& callback : pending) callback();
    }

    Journal* journal = nullptr;  // not owned; nothing is written without one
    std::function<std::string()> context;
    // Members of each numbered group PlayRandom picks from; other groups have none.
    std::map<std::string, int, std::less<>> groupSizes;
    // What every Play returns: empty unless the test gives a source of its own.
    Korvel::Audio::AudioSource source;
    // The callbacks handed to Play, in order, until FinishAll runs them.
    std::vector<std::function<void()>> afterFinish;

private:
    void Note(std::string line) {
        if (context) line += context();
        if (journal) journal->push_back(std::move(line));
    }
};

}  // namespace stratum::testing
