// Every sound of the game, synthesised in code: the interface sounds, the
// effects, the thunder group and the music loop, each under the key the game
// plays it by. Made once per process on first use (about a tenth of a second)
// and shared read-only afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvel::Audio {

class SoundBank {
public:
    struct Entry {
        std::string key;
        engine::AudioClipPtr clip;
    };
    struct Group {
        std::string key;
        std::vector<engine::AudioClipPtr> clips;  // member i has the key `key` + i
    };

    // Single clips by key, the music among them (key "music").
    std::vector<Entry> sounds;
    std::vector<Group> groups;

    // The game's bank, synthesised on first use; thread-safe.
    static const SoundBank& Shipped();
    // Synthesises a fresh bank.
    static SoundBank Synthesise();

    // Every clip under its full key (group members as "storm0"...), in bank order.
    std::vector<Entry> All() const;
};

}  // namespace Korvel::Audio
