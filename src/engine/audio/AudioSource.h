// One playing sound on an object: a clip, a loop flag, a volume and the mixer
// group it is routed to. Play starts it from the beginning on that group;
// Stop, disabling or destroying the component takes it off the mixer. A clip
// that ends without looping stops by itself; IsPlaying turns false once the
// mixer's owner has heard so (its next Collect, each game frame). The
// component stays until someone destroys it. The clip, loop flag and volume
// are read when it starts (and the volume again when it is rerouted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
public:
    // Each play starts with a ramp this long (5 ms), so no clip clicks on.
    static constexpr int kFadeInFrames = 240;

    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    // Linear gain of this source.
    float volume = 1.0f;
    // What the mixer's journal calls this source (the key it was played under).
    std::string label;

    // Routes the output to `group` of `mixer` (the mixer lives while a source
    // uses it). A playing source moves at once: within its mixer it goes on
    // where it was, to another mixer it starts again from the beginning.
    void SetOutput(std::shared_ptr<AudioMixer> mixer, int group);
    AudioMixer* OutputMixer() const { return mixer_.get(); }
    int OutputGroup() const { return group_; }

    // From the start. Without a clip or an output, nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioMixer;
    std::shared_ptr<AudioMixer> mixer_;
    int group_ = 0;
    bool attached_ = false;
    bool playing_ = false;
    uint32_t voice_ = 0;  // the mixer's name for this play
};

}  // namespace engine
