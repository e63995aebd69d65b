// What a scene test heard and felt, in order: one short line per call a
// recording partner received ("sound TapButton", "vibrate pop").
#pragma once

#include <string>
#include <vector>

namespace stratum::testing {

using Journal = std::vector<std::string>;

}  // namespace stratum::testing
