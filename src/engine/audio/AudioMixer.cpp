/*
 * Turns plays, stops and volume changes into commands and mixes the voices they create into a mono
 * buffer. Attach, Detach, Route, AddGroup and TransitionToSnapshot all go through Submit, which
 * applies a command on the spot or, after HandOver, queues it for the next MixAdd or Drain.
 * Results travel back through Publish, which stores volumes and passes on the ids of ended voices,
 * and Collect, which matches those ids to sources. Group indexes and the release of clips both
 * rely on commands being applied in the order they were submitted.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// Volumes change per block: within one the gain moves linearly, so a
// transition is smooth and costs one multiply-add per sample.
constexpr int kBlock = 256;
constexpr size_t kPlayedKept = 512;
// End notices waiting for the owner; more are dropped (the source then reads
// as playing until it is stopped, which every caller does).
constexpr size_t kEndedKept = 4 * AudioMixer::MaxVoices;
constexpr size_t kQueueReserved = 1024;

// A plain counter shared by all mixers, so their Attach calls must all come from one thread.
uint64_t nextSequence = 0;

// Crowding of copies of one clip, in mixed frames and linear peaks.
constexpr int64_t kCopySpacing = AudioClip::SampleRate / 20;    // 50 ms
constexpr int64_t kLongestWait = AudioClip::SampleRate / 4;     // 250 ms
constexpr double kLoadFrames = 0.8 * AudioClip::SampleRate;    // decay time constant
constexpr float kLoadBudget = 0.8f;                            // under the limiter's ceiling
constexpr float kLeastGain = 0.1f;

}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back({"Master", -1});
    // All slots start at 1, not just Master's, because a group added after HandOver is readable
    // before the mixing side has published a volume for it.
    for (auto& volume : volumes_) volume.store(1.0f, std::memory_order_relaxed);
    queued_.reserve(kQueueReserved);
    applying_.reserve(kQueueReserved);
    voices_.reserve(MaxVoices);
    mixGroups_.reserve(MaxGroups);
    mixGroups_.push_back({});
    ended_.reserve(kEndedKept);
    endedShared_.reserve(kEndedKept);
    endedTaken_.reserve(kEndedKept);
}

AudioMixer::~AudioMixer() {
    // Sources hold the mixer alive, so none can still be attached here.
    assert(sources_.empty());
}

// A parent must already exist, so its index is lower than its child's and walks up the tree end at
// -1. The mixing side appends its own entry when it applies the command, which keeps both lists on
// the same indexes.
int AudioMixer::AddGroup(std::string name, int parent) {
    assert(parent >= 0 && parent < GroupCount());
    assert(GroupCount() < MaxGroups);
    groups_.push_back({std::move(name), parent});
    for (Snapshot& snapshot : snapshots_) snapshot.volumes.push_back(1.0f);
    Submit({.op = Op::AddGroup, .group = parent});
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

float AudioMixer::EffectiveVolume(int group) const {
    float gain = 1.0f;
    for (int g = group; g >= 0; g = groups_[g].parent) gain *= GroupVolume(g);
    return gain;
}

// The returned reference holds only until the next AddSnapshot, which may move the vector's
// elements.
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
        // Negative volumes are raised to 0, and a group the snapshot has no entry for goes to 1.
        const float target = i < snapshot.volumes.size() ? std::max(0.0f, snapshot.volumes[i]) : 1.0f;
        Submit({.op = Op::Ramp, .group = static_cast<int>(i), .volume = target, .frames = frames});
    }
}

// ---- owner's side ----

void AudioMixer::Submit(const Command& command) {
    // Commands applied directly count in neither submitted_ nor applied_, so the two totals stay
    // comparable after a HandOver.
    if (!handedOver_) {
        Apply(command);
        Publish();
        return;
    }
    std::lock_guard lock(mutex_);
    queued_.push_back(command);
    ++submitted_;
}

// Call this after submitting the Stop, so that submitted_ already includes it and the clip
// outlives the voice reading it. Without a HandOver the Stop has already been applied, and the
// reference is simply dropped here.
void AudioMixer::Retire(AudioClipPtr clip) {
    if (handedOver_) retired_.push_back({std::move(clip), submitted_});
}

std::pair<int64_t, float> AudioMixer::Crowding(const AudioClip& clip) {
    const uint64_t now = MixedFrames();
    const auto decayed = [](const Crowd& c, uint64_t at) {
        const double frames = static_cast<double>(at) - static_cast<double>(c.lastStart);
        return c.load * static_cast<float>(std::exp(-std::max(0.0, frames) / kLoadFrames));
    };
    // An entry whose newest copy is still waiting to start is kept, as later copies must be spaced
    // after it.
    std::erase_if(crowds_, [&](const Crowd& c) { return c.lastStart < now && decayed(c, now) < 0.01f; });
    const auto it = std::find_if(crowds_.begin(), crowds_.end(), [&clip](const Crowd& c) { return c.clip == &clip; });
    if (it == crowds_.end()) {
        crowds_.push_back({&clip, now, clip.Peak()});
        return {0, 1.0f};
    }
    const uint64_t start = std::max(now, it->lastStart + kCopySpacing);
    const int64_t wait = static_cast<int64_t>(start - now);
    const float load = decayed(*it, start);
    const float gain = clip.Peak() > 0.0f ? std::min(1.0f, (kLoadBudget - load) / clip.Peak()) : 1.0f;
    // Returning before the entry is updated means a copy left out neither delays nor quietens the
    // next one.
    if (wait > kLongestWait || gain < kLeastGain) return {0, 0.0f};
    it->lastStart = start;
    it->load = load + gain * clip.Peak();
    return {wait, gain};
}

void AudioMixer::Attach(AudioSource& source, uint64_t gameFrame, bool journal) {
    // Playing again replaces the old voice: it is stopped and the new start gets a fresh id, so a
    // late end notice for the old one can't match this source.
    if (source.attached_) Detach(source);
    const auto [wait, gain] = source.loop ? std::pair<int64_t, float>{0, 1.0f} : Crowding(*source.clip);
    if (gain > 0.0f) {
        const uint32_t voice = nextVoice_++;
        // The entry takes its own reference to the clip before the command carries a bare pointer
        // to it, so the game may change source.clip while the voice plays.
        sources_.push_back({&source, voice, source.clip, gain});
        source.attached_ = true;
        source.voice_ = voice;
        Submit({.op = Op::Start, .voice = voice, .clip = source.clip.get(), .group = source.group_,
                .loop = source.loop, .volume = source.volume * gain, .frames = wait});
    } else {
        source.playing_ = false;  // left out of a crowd: as if it had ended at once
    }
    if (!journal) return;
    played_.push_back({nextSequence++, source.label, name_ + "/" + groups_[source.group_].name, source.loop,
                       gameFrame, MixedFrames()});
    if (played_.size() > kPlayedKept) played_.pop_front();
}

void AudioMixer::Detach(AudioSource& source) {
    if (!source.attached_) return;
    source.attached_ = false;
    const auto it = std::find_if(sources_.begin(), sources_.end(),
                                 [&source](const Attached& a) { return a.source == &source; });
    if (it == sources_.end()) return;
    // The Stop goes out before the clip is retired, because Retire stamps the clip with the number
    // of commands submitted so far.
    Submit({.op = Op::Stop, .voice = it->voice});
    Retire(std::move(it->clip));
    sources_.erase(it);
}

// The crowding gain chosen at the start is multiplied in again, so rerouting a thinned copy does
// not bring it back to full level.
void AudioMixer::Route(AudioSource& source) {
    if (!source.attached_) return;
    for (const Attached& a : sources_)
        if (a.source == &source)
            Submit({.op = Op::Route, .voice = a.voice, .group = source.group_, .volume = source.volume * a.gain});
}

// Nothing is queued at this point, since earlier commands were applied directly. From here on the
// voices and mix groups belong to the mixing thread, so call this before that thread first mixes.
void AudioMixer::HandOver() {
    handedOver_ = true;
}

void AudioMixer::TakeBack() {
    if (!handedOver_) return;
    // Draining applies whatever is still queued while Submit still counts as handed over; the
    // Collect below can then free all the retired clips.
    Drain();
    handedOver_ = false;
    Collect();
}

void AudioMixer::Collect() {
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short and gives the mixing side back an emptied vector with its
        // capacity intact, which Publish needs to add ids without allocating.
        std::swap(endedShared_, endedTaken_);
    }
    for (uint32_t voice : endedTaken_) {
        const auto it = std::find_if(sources_.begin(), sources_.end(),
                                     [voice](const Attached& a) { return a.voice == voice; });
        if (it == sources_.end()) continue;  // stopped meanwhile
        it->source->playing_ = false;
        it->source->attached_ = false;
        sources_.erase(it);  // the mixing side has dropped it: its clip may go now
    }
    endedTaken_.clear();
    // The acquire pairs with the release in ApplyQueued, so the mixing side's last reads of a clip
    // come before it is freed here.
    const uint64_t applied = applied_.load(std::memory_order_acquire);
    std::erase_if(retired_, [applied](const Retired& r) { return r.freeAfter <= applied; });
}

std::vector<AudioMixer::Played> AudioMixer::TakePlayed() {
    std::vector<Played> taken(played_.begin(), played_.end());
    played_.clear();
    return taken;
}

// ---- mixing side ----

void AudioMixer::Apply(const Command& c) {
    switch (c.op) {
        case Op::Start:
            // Growing the vector would allocate on the mixing thread, so a start that finds it
            // full is reported as ended, and the next Collect clears the source.
            if (voices_.size() == voices_.capacity()) {
                Ended(c.voice);
                break;
            }
            voices_.push_back({c.voice, c.clip, 0, AudioSource::kFadeInFrames, c.frames, c.group, c.volume, c.loop});
            break;
        case Op::Stop:
            // An id that has already ended matches nothing, so a Stop that crosses with an end
            // notice does no harm.
            std::erase_if(voices_, [&c](const Voice& v) { return v.id == c.voice; });
            break;
        case Op::Route:
            for (Voice& v : voices_)
                if (v.id == c.voice) {
                    // Position, delay and fade are left alone, so the voice carries on where it
                    // was.
                    v.group = c.group;
                    v.volume = c.volume;
                }
            break;
        case Op::Ramp: {
            if (c.group >= static_cast<int>(mixGroups_.size())) break;
            MixGroup& group = mixGroups_[static_cast<size_t>(c.group)];
            group.target = c.volume;
            if (c.frames <= 0) {
                group.volume = group.target;
                group.framesLeft = 0;
            } else {
                group.framesLeft = c.frames;
                // The step is taken from the volume reached so far, so a new transition may
                // interrupt a running one without a jump.
                group.step = (group.target - group.volume) / static_cast<float>(c.frames);
            }
            break;
        }
        case Op::AddGroup:
            if (mixGroups_.size() < mixGroups_.capacity()) mixGroups_.push_back({c.group});
            break;
    }
}

void AudioMixer::ApplyQueued() {
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return;
        // applying_ is empty here, as each pass clears it at the end, so the owner gets an empty
        // queue and is held up only for the swap.
        std::swap(queued_, applying_);
    }
    for (const Command& command : applying_) Apply(command);
    // Counted only once the whole batch is applied: a clip freed any earlier might still be
    // pointed to by a voice.
    applied_.fetch_add(applying_.size(), std::memory_order_release);
    applying_.clear();
}

void AudioMixer::Ended(uint32_t voice) {
    if (ended_.size() < ended_.capacity()) ended_.push_back(voice);
}

void AudioMixer::Publish() {
    for (size_t g = 0; g < mixGroups_.size(); ++g) volumes_[g].store(mixGroups_[g].volume, std::memory_order_relaxed);
    if (ended_.empty()) return;
    std::lock_guard lock(mutex_);
    size_t moved = 0;
    // Ids that don't fit stay in ended_ and are offered again at the next Publish.
    while (moved < ended_.size() && endedShared_.size() < endedShared_.capacity())
        endedShared_.push_back(ended_[moved++]);
    ended_.erase(ended_.begin(), ended_.begin() + static_cast<std::ptrdiff_t>(moved));
}

float AudioMixer::MixGain(int group) const {
    float gain = 1.0f;
    for (int g = group; g >= 0; g = mixGroups_[static_cast<size_t>(g)].parent)
        gain *= mixGroups_[static_cast<size_t>(g)].volume;
    return gain;
}

void AudioMixer::AdvanceVolumes(int frames) {
    for (MixGroup& group : mixGroups_) {
        if (group.framesLeft <= 0) continue;
        if (group.framesLeft <= frames) {
            // The last step lands exactly on the target, so rounding doesn't build up. A fade from
            // 1 to 0 over 480 frames stands at about 0.47 after a block of 256, and the next block
            // sets it to 0.
            group.volume = group.target;
            group.framesLeft = 0;
        } else {
            group.volume += group.step * static_cast<float>(frames);
            group.framesLeft -= frames;
        }
    }
}

void AudioMixer::Drain() {
    ApplyQueued();
    Publish();
}

void AudioMixer::MixAdd(float* out, int frames) {
    constexpr int kFadeIn = AudioSource::kFadeInFrames;
    ApplyQueued();
    const int groupCount = static_cast<int>(mixGroups_.size());
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        // Gains are taken before and after the volumes advance, and each voice moves in a straight
        // line between the two. A request for 600 frames runs as blocks of 256, 256 and 88.
        for (int g = 0; g < groupCount; ++g) startGain_[static_cast<size_t>(g)] = MixGain(g);
        AdvanceVolumes(n);
        for (int g = 0; g < groupCount; ++g) endGain_[static_cast<size_t>(g)] = MixGain(g);
        const float invN = 1.0f / static_cast<float>(n);

        bool anyEnded = false;
        for (Voice& voice : voices_) {
            const std::vector<float>& samples = voice.clip->Samples();
            const size_t size = samples.size();
            const float g0 = startGain_[static_cast<size_t>(voice.group)] * voice.volume;
            const float slope = (endGain_[static_cast<size_t>(voice.group)] * voice.volume - g0) * invN;
            const bool silent = g0 == 0.0f && slope == 0.0f;
            int i = 0;
            if (voice.delay > 0) {
                // A delay of 300 frames uses up the whole first block of 256, then the voice
                // starts at frame 44 of the second.
                const int64_t wait = std::min<int64_t>(voice.delay, n);
                voice.delay -= wait;
                i = static_cast<int>(wait);
            }
            while (i < n) {
                // A run stops at the end of the block or of the clip, whichever comes first, so a
                // short loop may take several runs in one block.
                const int run = static_cast<int>(std::min<size_t>(static_cast<size_t>(n - i), size - voice.position));
                if (!silent) {
                    const float* src = samples.data() + voice.position;
                    if (voice.fadeIn > 0) {
                        for (int k = 0; k < run; ++k) {
                            float gain = g0 + slope * static_cast<float>(i + k);
                            if (voice.fadeIn > 0)
                                gain *= 1.0f - static_cast<float>(voice.fadeIn--) / static_cast<float>(kFadeIn);
                            out[i + k] += src[k] * gain;
                        }
                    } else {
                        for (int k = 0; k < run; ++k) out[i + k] += src[k] * (g0 + slope * static_cast<float>(i + k));
                    }
                } else {
                    // A silent voice still moves through its fade and its clip, so it is in the
                    // right place when the volume comes back up.
                    voice.fadeIn = std::max(0, voice.fadeIn - run);
                }
                i += run;
                voice.position += static_cast<size_t>(run);
                if (voice.position >= size) {
                    // The size check ends an empty looping clip, which would otherwise never
                    // advance i and spin here forever.
                    if (voice.loop && size > 0) {
                        voice.position = 0;
                    } else {
                        Ended(voice.id);
                        voice.clip = nullptr;
                        anyEnded = true;
                        break;
                    }
                }
            }
        }
        // Finished voices are removed after the loop, so it isn't disturbed, and before Publish,
        // so no voice still holds the clip when the owner learns of the end.
        if (anyEnded) std::erase_if(voices_, [](const Voice& v) { return v.clip == nullptr; });
        out += n;
        frames -= n;
        mixedFrames_.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    }
    Publish();
}

}  // namespace engine
