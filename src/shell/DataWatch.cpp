// The designer data watch: polling, reloading and the refusal panel.
#include "shell/DataWatch.h"

#include <system_error>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "shell/GameAssets.h"
#include "ui/ScreenWidgets.h"

namespace stratum {
namespace {
constexpr const char* kTag = "watch";
}

DataWatch& DataWatch::Create(engine::GameObject& uiRoot, std::filesystem::path folder) {
    engine::GameObject& object = engine::GameObject::Create("DataWatch", &uiRoot.transform());
    object.AddComponent<engine::RectTransform>().Stretch();
    DataWatch& watch = object.AddComponent<DataWatch>();
    watch.folder_ = std::move(folder);
    // Taken before the first Update, so files already there do not set off a reload.
    watch.seen_ = watch.Take();

    engine::GameObject& panel = engine::GameObject::Create("panel", &object.transform());
    auto& rt = panel.AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so the offset of -400 puts the panel's top edge
    // 400 units below the top of the parent.
    rt.SetAnchors({0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta({1000.0f, 560.0f});
    rt.SetAnchoredPosition({0.0f, -400.0f});
    // The panel must not swallow touches meant for the game beneath it.
    ScreenWidgets::AddImage(panel, "pill", {0.10f, 0.10f, 0.12f, 0.94f}, true).raycastTarget = false;

    engine::GameObject& label = engine::GameObject::Create("text", &panel.transform());
    label.AddComponent<engine::RectTransform>().Stretch({24.0f, 20.0f}, {24.0f, 20.0f});
    engine::Text& text = ScreenWidgets::AddText(label, "", 30.0f, ScreenWidgets::White, false, engine::TextAlign::Left);
    text.wrap = true;

    watch.panel_ = &panel;
    watch.text_ = &text;
    // Only the child panel is switched off; the watch sits on the parent object, so its polling
    // does not depend on the panel showing.
    panel.SetActive(false);
    return watch;
}

DataWatch::Snapshot DataWatch::Take() const {
    Snapshot snapshot;
    std::error_code error;
    // The error_code forms do not throw: a folder that cannot be opened gives the end iterator at
    // once, and so an empty snapshot.
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const auto time = it->last_write_time(error);
        const auto size = it->file_size(error);
        if (!error) snapshot[it->path()] = {time, size};
    }
    return snapshot;
}

void DataWatch::Update() {
    // Unscaled time, so a slowed or stopped game clock does not hold up the checks.
    sinceCheck_ += engine::Time::unscaledDeltaTime();
    if (sinceCheck_ < CheckSeconds) return;
    sinceCheck_ = 0.0f;
    Snapshot now = Take();
    // The map is ordered by path, so the order in which the folder is listed does not matter; an
    // added, removed, resized or rewritten file makes the two differ.
    if (now == seen_) return;
    // Stored before loading, so refused data is tried once and reported once, not again at each
    // check until the files change.
    seen_ = std::move(now);
    Reload();
}

void DataWatch::Reload() {
    const auto loaded = GameAssets::Load(folder_);
    if (!loaded) {
        // Cleared first, so the list holds the latest refusal alone.
        problems_.clear();
        for (const engine::DataError& error : loaded.Errors()) {
            problems_.push_back(error.Message());
            engine::Log::Warning(kTag, "refused, the old data plays on: {}", error.Message());
        }
        ShowProblems();
        return;
    }
    problems_.clear();
    // Takes down the panel of an earlier refusal, if one is still showing.
    if (engine::GameObject* panel = panel_.Get()) panel->SetActive(false);
    ++reloads_;
    engine::Log::Info(kTag, "designer data reloaded from {}; rebuilding the level", folder_.string());
    if (LevelGenerator::HasInstance()) LevelGenerator::Instance().ReloadDesignerData(loaded.Value().levels);
}

void DataWatch::ShowProblems() {
    engine::Text* text = text_.Get();
    engine::GameObject* panel = panel_.Get();
    if (!text || !panel) return;
    std::string shown = "The changed data was refused; the old data plays on.";
    // With 8 problems, the first 6 are listed and the line below adds "... and 2 more".
    for (size_t i = 0; i < problems_.size() && i < ShownMessages; ++i) shown += "\n" + problems_[i];
    if (problems_.size() > ShownMessages)
        shown += "\n... and " + std::to_string(problems_.size() - ShownMessages) + " more (see the log)";
    text->text = std::move(shown);
    panel->SetActive(true);
}

}  // namespace stratum
