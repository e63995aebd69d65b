// Mixing cost: 16 looping voices on two mixers, mixed a game frame (1/60 s)
// at a time through the listener's limiter, as the game does each frame.
// The goal is at most 2 % of one core, which `core_percent` reports.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace {

void BM_Mix16Voices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    engine::World world;
    auto sound = std::make_shared<engine::AudioMixer>("Sound");
    auto music = std::make_shared<engine::AudioMixer>("Music");
    sound->AddSnapshot("Default");
    engine::AudioListener& listener = world.CreateObject("Listener").AddComponent<engine::AudioListener>();
    listener.AddMixer(sound);
    listener.AddMixer(music);
    for (int v = 0; v < voices; ++v) {
        // Clips of different lengths, so the voices wrap at different moments.
        std::vector<float> samples(static_cast<size_t>(4000 + 977 * v));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2f * std::sin(0.01f * static_cast<float>((v + 1) * i));
        auto& source = world.CreateObject("Voice").AddComponent<engine::AudioSource>();
        source.clip = std::make_shared<engine::AudioClip>("voice", std::move(samples));
        source.loop = true;
        source.SetOutput(v == 0 ? music : sound, 0);
        source.Play();
    }
    constexpr int kFrameSamples = engine::AudioClip::SampleRate / 60;
    std::vector<float> out(kFrameSamples * 2);
    int frames = 0;
    for (auto _ : state) {
        // A snapshot transition running now and then costs its share too.
        if (frames % 120 == 0) sound->TransitionToSnapshot(*sound->FindSnapshot("Default"), 0.5f);
        listener.Render(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    // Per cent of one core: CPU seconds per iteration over the 1/60 s of
    // sound each one mixes (the inverted rate of 1/6000 per iteration).
    state.counters["core_percent"] = benchmark::Counter(
        1.0 / 6000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFrameSamples);
}
BENCHMARK(BM_Mix16Voices)->Arg(16)->Arg(32);

}  // namespace
