/*
 * Readies a run's folders in a fixed order: the data folder is made, then locked, then the state
 * folder is made and the log opened in it. A failure at any of these steps is told on the error
 * stream and gives null. The settings store is opened separately, through static functions that
 * need no Session and take no lock.
 */
#include "run/Session.h"

#include <optional>
#include <ostream>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/SettingsStore.h"

namespace stratum {
namespace {

// Makes `folder` ready for the store and the log; the reason it cannot be.
std::optional<std::string> PrepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    if (!std::filesystem::is_directory(folder, error)) return "it is not a folder";
    return std::nullopt;
}

}  // namespace

Session::Session(engine::AppFolders folders, std::unique_ptr<engine::DataDirLock> lock)
    : folders_(std::move(folders)), lock_(std::move(lock)) {}

// Defaulted here because the header only declares DataDirLock, and unique_ptr needs the full type
// to delete it.
Session::~Session() = default;

std::unique_ptr<Session> Session::Open(const engine::AppFolders& folders, std::ostream& err) {
    const std::filesystem::path& folder = folders.data;
    if (auto reason = PrepareFolder(folder)) {
        err << "stratum: cannot use the data folder " << folder.string() << ": " << *reason
            << " (choose another with --data-dir)\n";
        return nullptr;
    }
    std::string holder;
    // Taken before the log is opened, so a second game turned away here has not touched the log.
    auto lock = engine::DataDirLock::Acquire(folder, holder);
    if (!lock) {
        err << "stratum: another game (" << holder << ") is using the data folder " << folder.string()
            << "; close it first, or run this one with --ephemeral\n";
        return nullptr;
    }
    if (auto reason = PrepareFolder(folders.state)) {
        err << "stratum: cannot use the folder for the log " << folders.state.string() << ": " << *reason
            << " (choose another with --data-dir)\n";
        return nullptr;
    }
    engine::Log::OpenFile(folders.LogFile().string());
    engine::Log::Info("shell", "progress kept in {}, the log in {}", folder.string(), folders.LogFile().string());
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Session>(new Session(folders, std::move(lock)));
}

std::error_code Session::OpenStore(engine::World& world, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The store is set even when the folder failed; the caller learns of that only from the
    // returned error.
    world.SetStore(OpenStoreFile(folder));
    return error;
}

std::unique_ptr<engine::SettingsStore> Session::OpenStoreFile(const std::filesystem::path& folder) {
    return engine::SettingsStore::OpenFile((folder / "settings.db").string());
}

}  // namespace stratum
