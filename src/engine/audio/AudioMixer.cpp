#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// Volumes change per block: within one the gain moves linearly, so a
// transition is smooth and costs one multiply-add per sample.
constexpr int kBlock = 256;
constexpr size_t kPlayedKept = 512;

uint64_t nextSequence = 0;

}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back({"Master", -1});
}

AudioMixer::~AudioMixer() {
    // Sources hold the mixer alive, so none can still be attached here.
    assert(voices_.empty());
}

int AudioMixer::AddGroup(std::string name, int parent) {
    assert(parent >= 0 && parent < GroupCount());
    groups_.push_back({std::move(name), parent});
    for (Snapshot& snapshot : snapshots_) snapshot.volumes.push_back(1.0f);
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

float AudioMixer::EffectiveVolume(int group) const {
    float gain = 1.0f;
    for (int g = group; g >= 0; g = groups_[g].parent) gain *= groups_[g].volume;
    return gain;
}

AudioMixer::Snapshot& AudioMixer::AddSnapshot(std::string name, float volume) {
    snapshots_.push_back({std::move(name), std::vector<float>(groups_.size(), volume)});
    return snapshots_.back();
}

const AudioMixer::Snapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const Snapshot& snapshot : snapshots_)
        if (snapshot.name == name) return &snapshot;
    return nullptr;
}

void AudioMixer::TransitionToSnapshot(const Snapshot& snapshot, float seconds) {
    const int64_t frames = static_cast<int64_t>(seconds * AudioClip::SampleRate);
    for (size_t i = 0; i < groups_.size(); ++i) {
        Group& group = groups_[i];
        group.target = i < snapshot.volumes.size() ? std::max(0.0f, snapshot.volumes[i]) : 1.0f;
        if (frames <= 0) {
            group.volume = group.target;
            group.framesLeft = 0;
        } else {
            group.framesLeft = frames;
            group.step = (group.target - group.volume) / static_cast<float>(frames);
        }
    }
}

void AudioMixer::AdvanceVolumes(int frames) {
    for (Group& group : groups_) {
        if (group.framesLeft <= 0) continue;
        if (group.framesLeft <= frames) {
            group.volume = group.target;
            group.framesLeft = 0;
        } else {
            group.volume += group.step * static_cast<float>(frames);
            group.framesLeft -= frames;
        }
    }
}

void AudioMixer::MixAdd(float* out, int frames) {
    constexpr int kFadeIn = AudioSource::kFadeInFrames;
    startGain_.resize(groups_.size());
    endGain_.resize(groups_.size());
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        for (int g = 0; g < GroupCount(); ++g) startGain_[g] = EffectiveVolume(g);
        AdvanceVolumes(n);
        for (int g = 0; g < GroupCount(); ++g) endGain_[g] = EffectiveVolume(g);
        const float invN = 1.0f / static_cast<float>(n);

        bool anyEnded = false;
        for (AudioSource* voice : voices_) {
            if (!voice->playing_) continue;
            const std::vector<float>& samples = voice->clip->Samples();
            const size_t size = samples.size();
            const float g0 = startGain_[voice->group_] * voice->volume;
            const float slope = (endGain_[voice->group_] * voice->volume - g0) * invN;
            const bool silent = g0 == 0.0f && slope == 0.0f;
            int i = 0;
            while (i < n) {
                const int run = static_cast<int>(std::min<size_t>(static_cast<size_t>(n - i), size - voice->position_));
                if (!silent) {
                    const float* src = samples.data() + voice->position_;
                    if (voice->fadeIn_ > 0) {
                        for (int k = 0; k < run; ++k) {
                            float gain = g0 + slope * static_cast<float>(i + k);
                            if (voice->fadeIn_ > 0)
                                gain *= 1.0f - static_cast<float>(voice->fadeIn_--) / static_cast<float>(kFadeIn);
                            out[i + k] += src[k] * gain;
                        }
                    } else {
                        for (int k = 0; k < run; ++k) out[i + k] += src[k] * (g0 + slope * static_cast<float>(i + k));
                    }
                } else {
                    voice->fadeIn_ = std::max(0, voice->fadeIn_ - run);
                }
                i += run;
                voice->position_ += static_cast<size_t>(run);
                if (voice->position_ >= size) {
                    if (voice->loop && size > 0) {
                        voice->position_ = 0;
                    } else {
                        voice->playing_ = false;
                        anyEnded = true;
                        break;
                    }
                }
            }
        }
        if (anyEnded) {
            std::erase_if(voices_, [](AudioSource* voice) {
                if (voice->playing_) return false;
                voice->attached_ = false;
                return true;
            });
        }
        out += n;
        frames -= n;
        mixedFrames_ += static_cast<uint64_t>(n);
    }
}

std::vector<AudioMixer::Played> AudioMixer::TakePlayed() {
    std::vector<Played> taken(played_.begin(), played_.end());
    played_.clear();
    return taken;
}

void AudioMixer::Attach(AudioSource& source, uint64_t gameFrame) {
    if (!source.attached_) {
        voices_.push_back(&source);
        source.attached_ = true;
    }
    played_.push_back({nextSequence++, source.label, name_ + "/" + groups_[source.group_].name, source.loop,
                       gameFrame, mixedFrames_});
    if (played_.size() > kPlayedKept) played_.pop_front();
}

void AudioMixer::Detach(AudioSource& source) {
    if (!source.attached_) return;
    std::erase(voices_, &source);
    source.attached_ = false;
}

}  // namespace engine
