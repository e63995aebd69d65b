// What the shell tests share: the shipped designer data, loaded once per
// test, and a scratch copy of it that a test may change.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/GameAssets.h"
#include "support/TestAssets.h"

namespace stratum::test {

inline std::filesystem::path ShippedAssets() { return stratum::testing::ShippedAssetsDir(); }

// A copy of the shipped assets under the temporary folder, removed afterwards.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("stratum-shell-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::copy(ShippedAssets(), path_, std::filesystem::copy_options::recursive);
    }
    ~AssetsCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(path_ / file);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& value) const {
        std::ofstream(path_ / file) << value.dump(2);
    }

private:
    std::filesystem::path path_;
};

inline GameAssets LoadAssets(const std::filesystem::path& folder) {
    auto loaded = GameAssets::Load(folder);
    if (!loaded) {
        ADD_FAILURE() << loaded.Error().Message();
        return {};
    }
    return loaded.Value();
}

}  // namespace stratum::test
