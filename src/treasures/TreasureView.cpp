/*
 * Shows a category's found parts, blinks the new ones and drives its income panel. SetIncome
 * stores whether the panel is wanted in incomeShown, and OnEnable reads it back, so the state may
 * be set while the exhibit is hidden.
 */
#include "treasures/TreasureView.h"

#include <algorithm>

#include "economy/Bonus.h"
#include "engine/render/MeshRenderer.h"

namespace stratum {

void TreasureView::UpdateView(const std::vector<int>& showingIndexes, const std::vector<int>& selectedIndexes) {
    for (int index : showingIndexes)
        if (index >= 0 && static_cast<size_t>(index) < parts.size())
            if (engine::GameObject* part = parts[static_cast<size_t>(index)].Get()) part->SetActive(true);
    // Runs after the parts are activated, so a part shown by this call loses its outline at once.
    // An outline with no part, or a null one, stays visible.
    for (size_t i = 0; i < outlines.size(); ++i)
        if (engine::GameObject* outline = outlines[i].Get())
            outline->SetActive(i >= parts.size() || !parts[i] || !parts[i]->ActiveSelf());
    const std::vector<int> blinking = selectedIndexes;
    for (int index : blinking) StartRoutine(Blink(index));
}

void TreasureView::SetIncome(bool full, int secondsLeft) {
    incomeShown = full;
    if (engine::GameObject* panel = timerBackground.Get()) panel->SetActive(full && gameObject().ActiveInHierarchy());
    const int seconds = std::max(secondsLeft, 0);
    // labelled_ starts out null, so a first label is written even at 0 seconds, where
    // labelSeconds_ already matches.
    if (engine::Text* label = timerIncome.Get(); label && (label != labelled_.Get() || seconds != labelSeconds_)) {
        label->text = seconds > 0 ? Bonus::TimerText(static_cast<float>(seconds)) : "Ready";
        labelled_ = label;
        labelSeconds_ = seconds;
    }
    if (engine::Button* button = buttonGetIncome.Get()) button->interactable = full && secondsLeft <= 0;
}

void TreasureView::SetEmission(int index, float level) {
    if (index < 0 || static_cast<size_t>(index) >= parts.size()) return;
    engine::GameObject* part = parts[static_cast<size_t>(index)].Get();
    if (!part) return;
    std::vector<engine::MeshRenderer*> renderers;
    part->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers)
        renderer->material.SetColor("_Emission", {level, level, level, 1.0f});
}

void TreasureView::OnEnable() {
    if (engine::GameObject* panel = timerBackground.Get()) panel->SetActive(incomeShown);
}

void TreasureView::OnDisable() {
    if (engine::GameObject* panel = timerBackground.Get()) panel->SetActive(false);
    // Clears each part, since a blink may have stopped in its lit half.
    for (size_t i = 0; i < parts.size(); ++i) SetEmission(static_cast<int>(i), 0.0f);
}

// The index is passed by value, so the coroutine keeps its own copy across the waits. Eight blinks
// of two 0.15 s halves take 2.4 s.
engine::Routine TreasureView::Blink(int index) {
    for (int i = 0; i < BlinkCount; ++i) {
        SetEmission(index, 1.0f);
        co_await engine::WaitRealtime(BlinkHalf);
        SetEmission(index, 0.0f);
        co_await engine::WaitRealtime(BlinkHalf);
    }
}

}  // namespace stratum
