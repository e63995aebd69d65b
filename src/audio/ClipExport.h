// Clips as files a designer can hear and see: 16-bit mono WAV, and a PNG
// with the waveform over a spectrogram (time left to right; frequency on a
// log scale from 40 Hz at the bottom to 16 kHz at the top; loudness from
// -90 dB dark to 0 dB bright; the lines on the waveform are -1 dBFS).
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Korvel::Audio {

class ClipExport {
public:
    static bool WriteWav(const std::filesystem::path& file, const engine::AudioClip& clip);
    static bool WritePicture(const std::filesystem::path& file, const engine::AudioClip& clip);
    // Every clip of the shipped bank as KEY.wav and KEY.png in `folder`
    // (made if missing). Returns the number of clips written, -1 on failure.
    static int WriteBank(const std::filesystem::path& folder, std::string& error);
};

}  // namespace Korvel::Audio
