/*
 * Turns environment variables into the data, state and cache folders. Variables are read through a
 * passed-in function, so the rules can run on a made-up environment. The data folder is settled
 * first, because the other two start out under it and move only when a path of their own can be
 * named. No folder is created here.
 */
#include "engine/app/AppFolders.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// XDG's rule: only absolute paths count.
std::optional<std::filesystem::path> Absolute(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// $VARIABLE/stratum, else $HOME/`fallback`/stratum.
std::optional<std::filesystem::path> Folder(const AppFolders::Lookup& env, const char* variable,
                                            const std::optional<std::filesystem::path>& home, const char* fallback) {
    // With HOME=/home/u, a data variable of /d gives /d/stratum, while a relative "d" falls
    // through to /home/u/.local/share/stratum.
    if (auto base = Absolute(env(variable))) return *base / "stratum";
    if (home) return *home / fallback / "stratum";
    return std::nullopt;
}

}  // namespace

AppFolders AppFolders::Under(const std::filesystem::path& folder) { return {folder, folder, folder / "cache"}; }

std::optional<AppFolders> AppFolders::ForUser(const Lookup& env, const std::filesystem::path& current,
                                              std::string& problem) {
    const std::optional<std::filesystem::path> home = Absolute(env("HOME"));
    const auto data = Folder(env, "XDG_DATA_HOME", home, ".local/share");
    if (!data) {
        // Earlier builds wrote here when HOME was unset: those saves stay where they are.
        const std::filesystem::path earlier = current / "stratum-data";
        std::error_code ignored;
        // With the error code passed, a failed check returns false instead of throwing, so a
        // folder that cannot be examined counts as having no saves.
        if (std::filesystem::exists(earlier / "settings.db", ignored)) return Under(earlier);
        problem = "HOME is not set, so there is no folder for the game's progress; name one with --data-dir";
        return std::nullopt;
    }
    // With only XDG_DATA_HOME=/d set, state stays /d/stratum and cache /d/stratum/cache.
    AppFolders folders = Under(*data);
    if (auto state = Folder(env, "XDG_STATE_HOME", home, ".local/state")) folders.state = *state;
    if (auto cache = Folder(env, "XDG_CACHE_HOME", home, ".cache")) folders.cache = *cache;
    return folders;
}

std::optional<AppFolders> AppFolders::ForUser(std::string& problem) {
    std::error_code ignored;
    // On failure this is empty, and the earlier folder is then looked up as the relative path
    // stratum-data.
    const std::filesystem::path current = std::filesystem::current_path(ignored);
    return ForUser(
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            // A std::string must not be built from a null pointer, so an unset variable leaves
            // here.
            if (!value) return std::nullopt;
            return std::string(value);
        },
        current, problem);
}

std::filesystem::path AppFolders::ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace engine
