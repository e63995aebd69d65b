// What this build is: the version the project declares and the commit it
// was built from, as `--version` prints them.
#pragma once

#include <string>

namespace stratum {

class BuildInfo {
public:
    BuildInfo() = delete;

    static std::string Version();  // "0.1"
    static std::string Commit();   // a short hash, "-dirty" added for uncommitted changes; "unknown" outside git
    // "stratum 0.1 (1a2b3c4d5e)"
    static std::string VersionLine();
};

}  // namespace stratum
