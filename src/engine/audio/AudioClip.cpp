/*
 * Measures the peak once at construction: samples 0.2 and -0.7 give 0.7, none give 0.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    for (float x : samples_) peak_ = std::max(peak_, std::fabs(x));
}

}  // namespace engine
