// Where test programs find the designer data: the source tree's assets/
// folder, fixed when the tests are compiled, so a test program run by hand
// from any folder finds it. STRATUM_ASSETS, when set, points elsewhere.
#pragma once

#include <cstdlib>
#include <filesystem>

#ifndef STRATUM_SOURCE_ASSETS
#error "the test build defines STRATUM_SOURCE_ASSETS as the source tree's assets folder"
#endif

namespace stratum::testing {

inline std::filesystem::path ShippedAssetsDir() {
    if (const char* folder = std::getenv("STRATUM_ASSETS"); folder && *folder) return folder;
    return STRATUM_SOURCE_ASSETS;
}

}  // namespace stratum::testing
