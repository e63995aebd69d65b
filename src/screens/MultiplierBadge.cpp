/*
 * Compares the upgrade manager's multiplier with the last one shown and touches the text and its
 * object only on a change.
 */
#include "screens/MultiplierBadge.h"

#include <fmt/format.h>

#include "economy/UpgradeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace stratum {

void MultiplierBadge::LateUpdate() {
    const float multiplier = UpgradeManager::LastingMultiplier();
    // The initial -1 lets a multiplier of 1 through once, hiding the object.
    if (multiplier == shown_) return;
    shown_ = multiplier;
    if (engine::Text* t = text.Get()) t->text = fmt::format("x{:.2f} profit", multiplier);
    engine::GameObject* object = target ? target.Get() : (text ? &text->gameObject() : nullptr);
    if (object) object->SetActive(multiplier > 1.0f);
}

}  // namespace stratum
