// A software mixer: named groups in a tree under "Master", snapshots that
// give every group a volume, and the voices (playing AudioSources) routed to
// its groups. It mixes in float, on the game's thread, when its listener asks
// (AudioListener); nothing here locks.
//
// Volumes are linear gains (1 = unchanged, 0 = silent). A group's effective
// gain is its own volume times its parents'. Snapshot transitions run over
// mixed time, which is real time while a device plays.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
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
        uint64_t mixFrame = 0;  // this mixer's output frame it started at
    };

    // Made with the group "Master" (index 0).
    explicit AudioMixer(std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }

    // Adds a group under `parent`; returns its index.
    int AddGroup(std::string name, int parent = 0);
    // The index of the first group named `name`, or -1.
    int FindGroup(std::string_view name) const;
    const std::string& GroupName(int group) const { return groups_[group].name; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // The group's own volume now (mid-transition: where it has got to).
    float GroupVolume(int group) const { return groups_[group].volume; }
    // Its volume times its parents'.
    float EffectiveVolume(int group) const;

    // A snapshot with every group at `volume`; set single groups in the
    // returned snapshot's `volumes`. Groups added later default to 1.
    Snapshot& AddSnapshot(std::string name, float volume = 1.0f);
    const Snapshot* FindSnapshot(std::string_view name) const;
    // Moves every group linearly to the snapshot's volume over `seconds` of
    // mixed time; 0 (or less) sets them at once.
    void TransitionToSnapshot(const Snapshot& snapshot, float seconds);

    // Adds `frames` mono frames of this mixer's output to `out`, then moves
    // the voices and transitions on by as much.
    void MixAdd(float* out, int frames);
    // Frames mixed since the mixer was made.
    uint64_t MixedFrames() const { return mixedFrames_; }
    // Voices attached now (playing, or ended and not yet stopped).
    size_t VoiceCount() const { return voices_.size(); }

    // The starts since the last call, oldest first. Only the newest 512 are
    // kept, so a game that nobody asks stays bounded.
    std::vector<Played> TakePlayed();

private:
    friend class AudioSource;
    struct Group {
        std::string name;
        int parent = -1;
        float volume = 1.0f;
        float target = 1.0f;
        float step = 0.0f;  // per frame, while a transition runs
        int64_t framesLeft = 0;
    };
    void Attach(AudioSource& source, uint64_t gameFrame);
    void Detach(AudioSource& source);
    void AdvanceVolumes(int frames);

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::vector<AudioSource*> voices_;  // each detaches itself when it stops or dies
    std::deque<Played> played_;
    uint64_t mixedFrames_ = 0;
    std::vector<float> startGain_, endGain_;  // per group, scratch of MixAdd
};

}  // namespace engine
