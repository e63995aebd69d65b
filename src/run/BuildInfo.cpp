/*
 * Serves the version and commit from compile-time macros, with "dev" as the version when the build
 * defines none.
 */
#include "run/BuildInfo.h"

#include "StratumCommit.h"

#ifndef STRATUM_VERSION
#define STRATUM_VERSION "dev"
#endif

namespace stratum {

std::string BuildInfo::Version() { return STRATUM_VERSION; }

std::string BuildInfo::Commit() { return STRATUM_COMMIT; }

std::string BuildInfo::VersionLine() { return "stratum " + Version() + " (" + Commit() + ")"; }

}  // namespace stratum
