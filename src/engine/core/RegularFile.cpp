#include "engine/core/RegularFile.h"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Closes on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // Looked at before it is opened: opening a FIFO for reading waits for a
    // writer, however it is opened afterwards.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    if (!S_ISREG(before.st_mode)) return FileRead::NotRegular;
    if (before.st_size < 0 || static_cast<unsigned long long>(before.st_size) > maxBytes) return FileRead::TooLarge;
    // Non-blocking all the same, and checked again once open, in case the
    // path was swapped for something else in between.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return FileRead::Failed;
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0) return FileRead::Failed;
    if (!S_ISREG(opened.st_mode)) return FileRead::NotRegular;
    if (opened.st_size < 0 || static_cast<unsigned long long>(opened.st_size) > maxBytes) return FileRead::TooLarge;
    const auto size = static_cast<size_t>(opened.st_size);
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return FileRead::Failed;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Shrunk while being read, or a read error.
            bytes.clear();
            bytes.shrink_to_fit();
            return FileRead::Failed;
        }
        done += static_cast<size_t>(n);
    }
    return FileRead::Read;
}

}  // namespace engine
