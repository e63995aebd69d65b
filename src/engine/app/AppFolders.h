// Where the game keeps its files, as Linux desktops expect: progress (the
// settings store, the outbox, crash reports, screenshots) in the data folder,
// the log in the state folder, rebuildable caches in the cache folder.
// `--data-dir D` keeps all three under D, as a test or a portable copy wants.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AppFolders {
    std::filesystem::path data;
    std::filesystem::path state;  // holds the log
    std::filesystem::path cache;

    std::filesystem::path LogFile() const { return state / "stratum.log"; }

    // D, D and D/cache.
    static AppFolders Under(const std::filesystem::path& folder);

    // The value of an environment variable, if it is set.
    using Lookup = std::function<std::optional<std::string>(const char* name)>;
    // $XDG_DATA_HOME/stratum (else ~/.local/share/stratum), $XDG_STATE_HOME/stratum
    // (else ~/.local/state/stratum), $XDG_CACHE_HOME/stratum (else
    // ~/.cache/stratum); a variable that is empty or not an absolute path
    // counts as unset. Without HOME, a state or cache folder that cannot be
    // named goes under the data folder. With no data folder to name: the
    // saves an earlier build kept in `current`/stratum-data, if there are
    // any, else nothing and `problem` says to give --data-dir.
    static std::optional<AppFolders> ForUser(const Lookup& env, const std::filesystem::path& current,
                                             std::string& problem);
    // The same from this process's environment and working folder.
    static std::optional<AppFolders> ForUser(std::string& problem);

    // The folder this process's executable is in; empty when unknown.
    static std::filesystem::path ExecutableFolder();
};

}  // namespace engine
