// The scene's audio manager for headless runs until one that plays lands:
// plays nothing and records every sound the game asks for, so the driver can
// report the feedback a player would have heard.
#pragma once

#include <string>
#include <vector>

#include "core/AudioManager.h"

namespace stratum {

class SoundRecorder : public Korvel::Audio::AudioManager {
public:
    struct Request {
        std::string key;
        Korvel::Audio::EnAudioType type = Korvel::Audio::EnAudioType::SOUND;
        bool loop = false;
    };

    // The requests since the last call, oldest first.
    std::vector<Request> Take();

    void PlayDefaultLocal(std::string_view key) override;
    Korvel::Audio::AudioSource PlayLocal(std::string_view key, Korvel::Audio::EnAudioType type, bool isLoop,
                                         std::function<void()> funcAfterFinish) override;

private:
    std::vector<Request> requests_;
};

}  // namespace stratum
