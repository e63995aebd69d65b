// Opacity and interactivity for a whole subtree; nested groups multiply
// their opacity and all must be interactable for a widget to take input.
#pragma once

#include <limits>

#include "engine/scene/Component.h"
#include "engine/ui/Drawn.h"

namespace engine {

class CanvasGroup : public Component {
public:
    static constexpr uint8_t KindBit = 4;
    using KindClass = CanvasGroup;
    CanvasGroup() {
        AddKindBit(KindBit);
        MarkDraws();
    }

    Drawn<float> alpha{1.0f};
    // A button under a group that is not interactable draws greyed.
    Drawn<bool> interactable{true};
    // False lets pointers pass through to what lies below.
    bool blocksRaycasts = true;
    // Real seconds (Time::unscaledTime()): a press that began earlier clicks
    // no button below this group, so a tap meant for what lay here before
    // the group appeared cannot land on it.
    double pressesFrom = -std::numeric_limits<double>::infinity();

    // Product of the alphas of every group from `object` up to the root.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);
    // Whether a press begun at `pressTime` may click `object`: after the
    // pressesFrom of every group up to the root.
    static bool TakesPressFrom(const GameObject& object, double pressTime);
};

}  // namespace engine
