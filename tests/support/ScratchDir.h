// A fresh folder of its own under the system temp folder, for a test's files,
// removed with everything in it when the object goes. Each is unique (made by
// mkdtemp), so test programs running at once never share one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace stratum::testing {

class ScratchDir {
public:
    // `tag` names the folder ("stratum-TAG-XXXXXX"), so a leftover says whose it was.
    explicit ScratchDir(std::string_view tag = "scratch") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("stratum-" + std::string(tag) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    // Paths of the entries in the folder whose names start with `prefix`.
    std::vector<std::string> Matching(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) out.push_back(entry.path().string());
        }
        return out;
    }

private:
    std::filesystem::path path_;
};

}  // namespace stratum::testing
