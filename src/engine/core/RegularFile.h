// Reads a whole file that must be a plain regular file of a bounded size.
// Anything else found at the path (a folder, a FIFO or device, whose open or
// read could block for ever, or a file larger than the caller allows, such
// as a huge sparse one) is refused before a byte of it is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace engine {

enum class FileRead {
    Read,        // `bytes` holds the whole file
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, socket or device (or a link to one)
    TooLarge,    // a regular file over the limit; not read
    Failed,      // could not be opened or read, or changed while being read
};

// At most `maxBytes` are ever allocated; `bytes` is left empty unless the
// result is Read. Never blocks on a FIFO and never throws.
FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<unsigned char>& bytes);

}  // namespace engine
