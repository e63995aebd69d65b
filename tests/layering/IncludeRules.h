// The direction every quoted #include under src/ must point in, and the check
// that walks a source tree against it. A unit is a game folder ("level") or
// an engine folder ("engine/scene"); a unit may include itself and the units
// its rules allow, nothing else. Game folders take their rules from the links
// CMake declares (transitively: a folder sees what its links see); the engine
// is one library, so its folders' order is spelled out here.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace stratum::testing {

struct IncludeRules {
    // unit -> the other units it may include.
    std::map<std::string, std::set<std::string>> allowed;
    // file (relative to src/) -> units it may include beyond its unit's rules.
    std::map<std::string, std::set<std::string>> exceptions;
};

// "level/LevelGenerator.h" -> "level", "engine/scene/World.h" -> "engine/scene";
// an include without a folder (a neighbour, or a library's own header) -> "".
inline std::string UnitOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string first = path.substr(0, slash);
    if (first != "engine") return first;
    const auto second = path.find('/', slash + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

// Rules for the game folders from CMake's direct links ("level: services core"
// per line), closed over the links; a folder that reaches the engine may
// include every engine folder.
inline void AddGameRules(IncludeRules& rules, std::istream& links,
                         const std::vector<std::string>& engineUnits) {
    std::map<std::string, std::set<std::string>> direct;
    std::string line;
    while (std::getline(links, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream deps(line.substr(colon + 1));
        auto& into = direct[line.substr(0, colon)];
        for (std::string dep; deps >> dep;) into.insert(dep);
    }
    for (const auto& [unit, unused] : direct) {
        if (unit == "engine") continue;
        std::set<std::string> seen;
        std::vector<std::string> todo(direct[unit].begin(), direct[unit].end());
        while (!todo.empty()) {
            const std::string next = todo.back();
            todo.pop_back();
            if (!seen.insert(next).second) continue;
            for (const auto& dep : direct[next]) todo.push_back(dep);
        }
        auto& allowed = rules.allowed[unit];
        for (const auto& dep : seen) {
            if (dep == "engine") allowed.insert(engineUnits.begin(), engineUnits.end());
            else allowed.insert(dep);
        }
    }
}

// The path an #include on `line` names between `open` and `close` ('"' and
// '"', or '<' and '>'), or "" for any other line. By hand rather than
// std::regex, whose GCC 12 headers warn under the sanitizer build.
inline std::string IncludedPath(const std::string& line, char open, char close) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != open) return "";
    const size_t end = line.find(close, at + 1);
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

// Every quoted include under `srcRoot` that its file's rules refuse, as
// "level/X.cpp:12 includes screens/Y.h (level may not include screens)".
// Includes of a folder nobody has rules for (a third-party path) are not ours to judge.
inline std::vector<std::string> UpwardIncludes(const std::filesystem::path& srcRoot, const IncludeRules& rules) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = std::filesystem::relative(entry.path(), srcRoot).generic_string();
        const std::string unit = UnitOf(file);
        const auto own = rules.allowed.find(unit);
        const auto extra = rules.exceptions.find(file);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string included = IncludedPath(line, '"', '"');
            if (included.empty()) continue;
            const std::string target = UnitOf(included);
            if (target.empty() || target == unit || !rules.allowed.contains(target)) continue;
            if (own != rules.allowed.end() && own->second.contains(target)) continue;
            if (extra != rules.exceptions.end() && extra->second.contains(target)) continue;
            found.push_back(file + ":" + std::to_string(number) + " includes " + included + " (" + unit +
                            " may not include " + target + ")");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace stratum::testing
