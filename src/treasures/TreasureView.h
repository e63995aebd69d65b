// A category's exhibit in the showroom: one object per part (inactive until
// found, a dark outline in its place until then), and the income panel of a full category. UpdateView shows the found
// parts and makes the newly found ones blink, in real time, so the blink runs
// while the gallery has the game paused.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace stratum {

class TreasureView : public engine::Component {
public:
    // Real seconds of each half of a blink, and blinks per found part.
    static constexpr double BlinkHalf = 0.15;
    static constexpr int BlinkCount = 8;

    // Indexed by part index; inactive until UpdateView shows them.
    std::vector<engine::Ref<engine::GameObject>> parts;
    // A dark silhouette of each part where it will go, indexed by part
    // index; shown until its part is.
    std::vector<engine::Ref<engine::GameObject>> outlines;
    // The income panel: shown for a full category only.
    engine::Ref<engine::GameObject> timerBackground;
    engine::Ref<engine::Text> timerIncome;
    engine::Ref<engine::Button> buttonGetIncome;

    // Activates the parts in `showingIndexes`; each of `selectedIndexes`
    // (copied: the caller empties its list right after) blinks once.
    void UpdateView(const std::vector<int>& showingIndexes, const std::vector<int>& selectedIndexes);
    // The income panel of a category that is full (or not): the time left in
    // whole seconds, and the collect button live once it is 0.
    void SetIncome(bool full, int secondsLeft);

    // "_Emission" of every renderer of the part, as a grey level 0..1.
    void SetEmission(int index, float level);

    // The income panel shows with its exhibit only; a blink cut short by
    // hiding the exhibit leaves no part glowing.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blink(int index);

    bool incomeShown = false;
    // The label and the whole seconds it was last written for: the timer
    // ticks every frame, its text once a second.
    engine::Ref<engine::Text> labelled_;
    int labelSeconds_ = 0;
};

}  // namespace stratum
