// A software mixer: named groups in a tree under "Master", snapshots that
// give every group a volume, and the voices (playing AudioSources) routed to
// its groups.
//
// Two sides. The owner's side (the game's thread) adds groups and
// snapshots, starts and stops sources and reads the journal; the mixing side
// holds the voices and the groups' moving volumes and mixes them (MixAdd).
// Until HandOver, both sides are the owner's thread: a change applies at
// once, which keeps headless runs exact. After HandOver, a device's own
// thread mixes: each change becomes a command queued under a short lock and
// applied before the next mix, and Collect (once a game frame) brings back
// which voices ended and where the volumes have got to. The mixing side never
// allocates and never frees a clip: a clip stays held by the owner's side
// until the mixing side has applied the command that let go of it.
//
// Copies of one clip that crowd together (a barrage of bombs) are thinned on
// the owner's side, so their sum stays under the listener's limiter: each new
// copy starts at least 50 ms after the previous one, and at a gain that keeps
// the copies' summed peaks, each decaying with a 0.8 s time constant, under
// 0.8; a copy that would have to wait over 250 ms or play under a tenth of
// its level is left out (it still counts as played). Loops are exempt.
//
// Volumes are linear gains (1 = unchanged, 0 = silent). A group's effective
// gain is its own volume times its parents'. Snapshot transitions run over
// mixed time, which is real time while a device plays.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr int MaxGroups = 32;
    // Voices mixed at once; a start beyond this is dropped (reads as ended).
    static constexpr size_t MaxVoices = 256;

    struct Snapshot {
        std::string name;
        std::vector<float> volumes;  // one per group, by group index
    };

    // One source started on this mixer: what the game asked to hear.
    struct Played {
        uint64_t sequence = 0;  // across every mixer, in start order
        std::string label;      // the source's label (the key it was played under)
        std::string group;      // "Mixer/Group"
        bool loop = false;
        uint64_t frame = 0;     // the game frame it started in
        uint64_t mixFrame = 0;  // this mixer's output frame it started at (as far as its owner knew)
    };

    // Made with the group "Master" (index 0).
    explicit AudioMixer(std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }

    // Adds a group under `parent` (at most MaxGroups in all); returns its index.
    int AddGroup(std::string name, int parent = 0);
    // The index of the first group named `name`, or -1.
    int FindGroup(std::string_view name) const;
    const std::string& GroupName(int group) const { return groups_[group].name; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // The group's own volume (mid-transition: where the mix has got to).
    float GroupVolume(int group) const { return volumes_[static_cast<size_t>(group)].load(std::memory_order_relaxed); }
    // Its volume times its parents'.
    float EffectiveVolume(int group) const;

    // A snapshot with every group at `volume`; set single groups in the
    // returned snapshot's `volumes`. Groups added later default to 1.
    Snapshot& AddSnapshot(std::string name, float volume = 1.0f);
    const Snapshot* FindSnapshot(std::string_view name) const;
    // Moves every group linearly to the snapshot's volume over `seconds` of
    // mixed time; 0 (or less) sets them at once.
    void TransitionToSnapshot(const Snapshot& snapshot, float seconds);

    // Owner's side: the mixing moves to another thread (see above), and back
    // once that thread has stopped for good.
    void HandOver();
    void TakeBack();
    // Owner's side: the voices that ended, the volumes reached, the clips
    // the mixing side has let go. Without a HandOver it changes nothing
    // that was not already known, but is harmless.
    void Collect();

    // Mixing side: applies the queued changes, adds `frames` mono frames of
    // this mixer's output to `out`, then moves the voices and transitions on.
    void MixAdd(float* out, int frames);
    // Mixing side, while the output is paused: applies the queued changes and
    // mixes nothing; voices and transitions stand still.
    void Drain();

    // Frames mixed since the mixer was made (as of the last Collect).
    uint64_t MixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }
    // Voices attached now on the owner's side (playing, or ended and not yet
    // known to have ended).
    size_t VoiceCount() const { return sources_.size(); }

    // The starts since the last call, oldest first. Only the newest 512 are
    // kept, so a game that nobody asks stays bounded.
    std::vector<Played> TakePlayed();

private:
    friend class AudioSource;
    enum class Op : uint8_t { Start, Stop, Route, Ramp, AddGroup };
    // Plain data: the mixing side copies and drops commands without freeing anything.
    struct Command {
        Op op = Op::Stop;
        uint32_t voice = 0;
        const AudioClip* clip = nullptr;
        int group = 0;
        bool loop = false;
        float volume = 1.0f;  // Start, Route: the source's gain; Ramp: the target
        int64_t frames = 0;   // Ramp: its length; Start: frames to wait before it sounds
    };
    struct Voice {
        uint32_t id = 0;
        const AudioClip* clip = nullptr;
        size_t position = 0;
        int fadeIn = 0;  // frames of the start ramp still to go
        int64_t delay = 0;  // frames of silence before it starts
        int group = 0;
        float volume = 1.0f;
        bool loop = false;
    };
    struct MixGroup {
        int parent = -1;
        float volume = 1.0f;
        float target = 1.0f;
        float step = 0.0f;  // per frame, while a transition runs
        int64_t framesLeft = 0;
    };
    struct Group {
        std::string name;
        int parent = -1;
    };
    struct Attached {
        AudioSource* source;
        uint32_t voice;
        AudioClipPtr clip;  // held while the mixing side may read it
        float gain;         // what crowding left of its volume
    };
    // Recent copies of one clip, as their summed peak decays.
    struct Crowd {
        const AudioClip* clip;
        uint64_t lastStart;  // mixed frame the newest copy starts at
        float load;          // summed peaks at lastStart
    };
    struct Retired {
        AudioClipPtr clip;
        uint64_t freeAfter;  // commands the mixing side must have applied first
    };

    // Owner's side.
    void Attach(AudioSource& source, uint64_t gameFrame, bool journal);
    void Detach(AudioSource& source);
    void Route(AudioSource& source);
    void Submit(const Command& command);
    void Retire(AudioClipPtr clip);
    // Frames to wait and the gain for a new copy of `clip`; a gain of 0 leaves it out.
    std::pair<int64_t, float> Crowding(const AudioClip& clip);
    // Mixing side.
    void Apply(const Command& command);
    void ApplyQueued();
    void Ended(uint32_t voice);
    void Publish();
    void AdvanceVolumes(int frames);
    float MixGain(int group) const;

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::vector<Attached> sources_;
    std::vector<Retired> retired_;
    std::vector<Crowd> crowds_;
    std::deque<Played> played_;
    bool handedOver_ = false;
    uint32_t nextVoice_ = 1;
    uint64_t submitted_ = 0;

    // Between the sides.
    std::mutex mutex_;
    std::vector<Command> queued_;        // under mutex_
    std::vector<uint32_t> endedShared_;  // under mutex_
    std::vector<uint32_t> endedTaken_;   // owner's; swapped with endedShared_
    std::atomic<uint64_t> applied_{0};
    std::atomic<uint64_t> mixedFrames_{0};
    std::array<std::atomic<float>, MaxGroups> volumes_;

    // Mixing side, sized up front.
    std::vector<Command> applying_;
    std::vector<Voice> voices_;
    std::vector<MixGroup> mixGroups_;
    std::vector<uint32_t> ended_;
    std::array<float, MaxGroups> startGain_{}, endGain_{};
};

}  // namespace engine
