#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

}  // namespace engine
