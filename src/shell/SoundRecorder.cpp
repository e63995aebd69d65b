#include "shell/SoundRecorder.h"

#include <utility>

namespace stratum {

std::vector<SoundRecorder::Request> SoundRecorder::Take() {
    return std::exchange(requests_, {});
}

void SoundRecorder::PlayDefaultLocal(std::string_view key) {
    requests_.push_back({std::string(key), Korvel::Audio::EnAudioType::SOUND, false});
}

Korvel::Audio::AudioSource SoundRecorder::PlayLocal(std::string_view key, Korvel::Audio::EnAudioType type,
                                                    bool isLoop, std::function<void()> /*funcAfterFinish*/) {
    // Nothing plays, so there is no source and no end to call back from.
    requests_.push_back({std::string(key), type, isLoop});
    return {};
}

}  // namespace stratum
