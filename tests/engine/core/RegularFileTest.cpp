// Reading a file that must be a regular one of bounded size: everything else
// at the path is refused before it is opened or a byte of it allocated.
#include "engine/core/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/ScratchDir.h"

namespace engine {
namespace {

// Runs ReadRegularFile over a table of paths and checks the result, the bytes handed back and the
// buffer's capacity. Each row's make callback builds its entry in the scratch folder just before
// the read and returns the path. The rows share that folder and run in order: "below a file" looks
// under the "small" file that the first row left there.
TEST(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    const stratum::testing::ScratchDir scratch("regular-file");
    const std::filesystem::path& dir = scratch.Path();
    constexpr size_t kLimit = 1000;
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        FileRead result;
        size_t size;  // bytes read
    };
    const auto file = [&dir](const char* name, size_t size) {
        return [&dir, name, size] {
            // The stream is a temporary, closed at the end of this statement, so the bytes are in
            // the file before the path is returned.
            std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
            return dir / name;
        };
    };
    const Case cases[] = {
        {"a small file", file("small", 10), FileRead::Read, 10},
        {"an empty file", file("empty", 0), FileRead::Read, 0},
        {"a file of exactly the limit", file("limit", kLimit), FileRead::Read, kLimit},
        {"a byte over the limit", file("over", kLimit + 1), FileRead::TooLarge, 0},
        {"a link to a small file",
         [&] {
             // The second pair of parentheses runs the maker that file returns. The link's
             // relative target resolves from the link's own folder.
             file("target", 7)();
             std::filesystem::create_symlink("target", dir / "link");
             return dir / "link";
         },
         FileRead::Read, 7},
        {"nothing", [&] { return dir / "missing"; }, FileRead::Missing, 0},
        {"below a file", [&] { return dir / "small" / "inside"; }, FileRead::Missing, 0},
        {"a folder",
         [&] {
             std::filesystem::create_directories(dir / "folder");
             return dir / "folder";
         },
         FileRead::NotRegular, 0},
        {"a FIFO",
         [&] {
             ::mkfifo((dir / "fifo").c_str(), 0644);
             // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang
             // the test.
             return dir / "fifo";
         },
         FileRead::NotRegular, 0},
        {"a device", [] { return std::filesystem::path("/dev/zero"); }, FileRead::NotRegular, 0},
        // Sparse, so it takes no disk: refused by its size, never read.
        {"a 2 GB sparse file",
         [&] {
             std::ofstream(dir / "sparse") << "";
             // 2 << 30 is 2147483648, one more than a 32-bit int holds, hence the off_t.
             EXPECT_EQ(::truncate((dir / "sparse").c_str(), off_t{2} << 30), 0);
             return dir / "sparse";
         },
         FileRead::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = c.make();
        // Starts with three stale bytes, so the size check also shows that a refusal empties the
        // buffer and a read replaces its contents.
        std::vector<unsigned char> bytes(3, 'y');
        EXPECT_EQ(ReadRegularFile(path, kLimit, bytes), c.result);
        EXPECT_EQ(bytes.size(), c.size);
        if (c.result == FileRead::Read) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(c.size, 'x'));
        }
        EXPECT_LE(bytes.capacity(), kLimit) << "never more than the limit allocated";
    }
}

}  // namespace
}  // namespace engine
