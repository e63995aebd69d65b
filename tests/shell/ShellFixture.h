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
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

namespace stratum::test {

inline std::filesystem::path ShippedAssets() { return stratum::testing::ShippedAssetsDir(); }

// A copy of the shipped assets in a scratch folder of its own, removed afterwards.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& tag) : scratch_("shell-" + tag) {
        std::filesystem::copy(ShippedAssets(), Path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& Path() const { return scratch_.Path(); }

    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(Path() / file);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& value) const {
        std::ofstream(Path() / file) << value.dump(2);
    }

private:
    testing::ScratchDir scratch_;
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
