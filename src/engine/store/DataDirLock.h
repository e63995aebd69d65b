// One game per data folder: an advisory lock on `stratum.lock` inside it,
// held for the life of this object (and dropped by the system when the
// process dies, however it dies). A second game on the same folder is told
// which process holds it instead of writing the same files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* FileName = "stratum.lock";

    // Takes the folder's lock. Null when another process holds it; `holder`
    // then names it ("process 1234"). A folder where no lock file can be
    // made (read-only) is not locked, and the lock is returned empty: such a
    // folder takes no writes anyway.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& folder, std::string& holder);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
