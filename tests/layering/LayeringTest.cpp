// Every include of src/ points down: a game folder includes only the folders
// it links (as CMake declares them), the engine nothing of the game, and each
// engine folder only the engine folders below it. Device headers (SDL, GL,
// SQLite) stay in the backend files named after them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "layering/IncludeRules.h"
#include "support/ScratchDir.h"

namespace stratum::testing {
namespace {

namespace fs = std::filesystem;

// The engine's folders, lowest first; each may include the ones listed.
IncludeRules EngineRules() {
    IncludeRules rules;
    const std::map<std::string, std::set<std::string>> engine = {
        {"log", {}},
        {"math", {}},
        {"core", {"log", "math"}},
        {"data", {"core", "log", "math"}},
        {"store", {"core", "log"}},
        {"time", {"core", "log"}},
        {"scene", {"core", "log", "math", "store", "time"}},
        {"tween", {"core", "log", "math", "scene", "time"}},
        {"physics", {"core", "log", "math", "scene"}},
        {"input", {"core", "log", "math", "scene"}},
        {"anim", {"core", "log", "math", "scene", "time"}},
        {"audio", {"core", "log", "math", "scene", "time"}},
        {"render", {"core", "log", "math", "scene"}},
        {"ui", {"core", "input", "log", "math", "render", "scene", "time", "tween"}},
        {"app", {"audio", "core", "input", "log", "math", "render", "scene", "store", "time", "ui"}},
        {"platform", {"app", "audio", "core", "input", "log", "math", "render", "scene", "store", "time", "ui"}},
    };
    for (const auto& [folder, below] : engine) {
        auto& allowed = rules.allowed["engine/" + folder];
        for (const auto& other : below) allowed.insert("engine/" + other);
    }
    // The frame runner drives the tweens as one step of its frame; it is the
    // one scene file that knows them.
    rules.exceptions["engine/scene/World.cpp"] = {"engine/tween"};
    return rules;
}

std::vector<std::string> EngineUnits(const IncludeRules& rules) {
    std::vector<std::string> units;
    for (const auto& [unit, unused] : rules.allowed)
        if (unit.starts_with("engine/")) units.push_back(unit);
    return units;
}

IncludeRules ProjectRules() {
    IncludeRules rules = EngineRules();
    std::ifstream links(STRATUM_LAYER_LINKS);
    EXPECT_TRUE(links) << "no " << STRATUM_LAYER_LINKS << ": CMake writes it at configure time";
    AddGameRules(rules, links, EngineUnits(rules));
    return rules;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(Layering, IncludesPointDownward) {
    const IncludeRules rules = ProjectRules();
    ASSERT_TRUE(rules.allowed.contains("level"));
    ASSERT_TRUE(rules.allowed.contains("run"));
    std::string report;
    for (const auto& upward : UpwardIncludes(fs::path(STRATUM_SOURCE_DIR) / "src", rules)) report += upward + "\n";
    EXPECT_EQ(report, "");
}

// The check itself, on a small tree: what it must refuse and what it must let through.
TEST(Layering, TheCheckRefusesAnUpwardIncludeAndNothingElse) {
    ScratchDir tree("layering");
    const fs::path src = tree.Path() / "src";
    WriteFile(src / "level/Grid.h", "#pragma once\n#include \"engine/scene/World.h\"\n#include \"Near.h\"\n");
    WriteFile(src / "level/Grid.cpp", "#include \"level/Grid.h\"\n#include \"screens/Main.h\"\n");
    WriteFile(src / "screens/Main.h", "#include \"level/Grid.h\"\n#include \"imgui/imgui.h\"\n");
    WriteFile(src / "engine/scene/World.h", "#include \"engine/time/Clock.h\"\n");
    WriteFile(src / "engine/time/Clock.cpp", "  #  include \"engine/scene/World.h\"\n");
    WriteFile(src / "engine/core/Ref.h", "#include \"level/Grid.h\"\n");
    WriteFile(src / "stray/Odd.cpp", "#include \"level/Grid.h\"\n");

    IncludeRules rules = EngineRules();
    std::istringstream links("engine:\ncore: engine\nlevel: core\nscreens: level\n");
    AddGameRules(rules, links, EngineUnits(rules));
    EXPECT_EQ(UpwardIncludes(src, rules),
              (std::vector<std::string>{
                  "engine/core/Ref.h:1 includes level/Grid.h (engine/core may not include level)",
                  "engine/time/Clock.cpp:1 includes engine/scene/World.h (engine/time may not include engine/scene)",
                  "level/Grid.cpp:2 includes screens/Main.h (level may not include screens)",
                  "stray/Odd.cpp:1 includes level/Grid.h (stray may not include level)",
              }));
}

// SDL and GL only in the engine's Sdl*/Gl* files, SQLite only in Sqlite* files.
TEST(Layering, DeviceHeadersStayInTheirBackends) {
    const fs::path src = fs::path(STRATUM_SOURCE_DIR) / "src";
    std::string report;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string header = IncludedPath(line, '<', '>');
            const bool sqlite = header.starts_with("sqlite3");
            const bool graphics = header.starts_with("SDL") || header.starts_with("epoxy/") ||
                                  header.starts_with("GL/") || header.starts_with("GLES");
            if (!sqlite && !graphics) continue;
            const bool fits = sqlite ? name.starts_with("sqlite")
                                     : file.starts_with("engine/") && (name.starts_with("sdl") || name.starts_with("gl"));
            if (!fits) report += file + ":" + std::to_string(number) + " " + line + "\n";
        }
    }
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace stratum::testing
