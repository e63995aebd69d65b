// `--watch`: looks at the designer data folder once a real second (each
// file's modification time and size) and, when something changed, loads the
// data again. Data that loads rebuilds the current level from it; data that
// is refused leaves the old data playing and shows the loader's messages in
// a panel at the top of the screen (and the log) until a later change loads.
// Main thread only; no thread of its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stratum {

class DataWatch : public engine::Component {
public:
    // Real seconds between two looks at the folder.
    static constexpr float CheckSeconds = 1.0f;
    // Messages the panel lists; the rest are counted.
    static constexpr size_t ShownMessages = 6;

    // Builds the watch and its hidden panel as the last child of `uiRoot`,
    // watching `folder` as it stands now.
    static DataWatch& Create(engine::GameObject& uiRoot, std::filesystem::path folder);

    void Update() override;
    // The refused data's messages, file, field and rule each; empty while
    // the data in force is the folder's.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Reloads that rebuilt the level.
    int Reloads() const { return reloads_; }

private:
    using Snapshot = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, uintmax_t>>;
    Snapshot Take() const;
    void Reload();
    void ShowProblems();

    std::filesystem::path folder_;
    Snapshot seen_;
    float sinceCheck_ = 0.0f;
    std::vector<std::string> problems_;
    int reloads_ = 0;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> text_;
};

}  // namespace stratum
