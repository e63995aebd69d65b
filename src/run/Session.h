// The folders a run keeps its files in, for as long as the run plays: the
// data folder made ready, locked against a second game and home of the
// settings store; the state folder made ready for the log. The window, `drive` and a `sim` with a folder of its own
// each start one; a run kept in memory starts none and leaves no file behind.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <system_error>

#include "engine/app/AppFolders.h"

namespace engine {
class DataDirLock;
class SettingsStore;
class World;
}  // namespace engine

namespace stratum {

class Session {
public:
    // Null, after telling `err` why in words a player can act on, when a
    // folder cannot be made or another game holds the data folder.
    static std::unique_ptr<Session> Open(const engine::AppFolders& folders, std::ostream& err);

    // Gives `world` the settings store in `folder`, making the folder first
    // if needed. The error is the folder's, when it could not be made (the
    // store then logs that it cannot use it).
    static std::error_code OpenStore(engine::World& world, const std::filesystem::path& folder);
    // The settings store of `folder` by itself, for a caller that must read
    // it before its World exists (the window's remembered size).
    static std::unique_ptr<engine::SettingsStore> OpenStoreFile(const std::filesystem::path& folder);

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const engine::AppFolders& Folders() const { return folders_; }

private:
    Session(engine::AppFolders folders, std::unique_ptr<engine::DataDirLock> lock);

    engine::AppFolders folders_;
    std::unique_ptr<engine::DataDirLock> lock_;  // held until the run has saved and ends
};

}  // namespace stratum
