// The data folder's advisory lock: flock on a small file holding the pid.
#include "engine/store/DataDirLock.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

// Null means the lock was refused, and only then is `holder` written. If the file can't be opened,
// the caller still gets an object, one holding -1 and no lock.
std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& folder, std::string& holder) {
    const std::string path = (folder / FileName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("store", "cannot make the lock file {}: {}; the folder is not locked", path, std::strerror(errno));
        return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The pid may not be there yet, as it is written after locking; an empty read gives
        // "another process", while "4312\n" gives "process 4312".
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        const std::string_view pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
        holder = pid.empty() ? "another process" : "process " + std::string(pid.substr(0, pid.find('\n')));
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Done only once the lock is held, so a refused process never erases the holder's pid. A
    // failure here costs just the name; the lock stands.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("store", "cannot note this process in {}", path);
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    // The file stays behind with its old pid, which the next holder overwrites.
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace engine
