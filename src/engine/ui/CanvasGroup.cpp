/*
 * Each query walks from the object itself up to the root and combines the enabled groups it meets;
 * disabled ones are skipped. Nothing is cached, so a changed group or parent counts from the next
 * call. With no group on the way, alpha is 1 and the yes-or-no queries return true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

// The comparison is strict: with pressesFrom at 12.0, a press begun at 11.9 is refused even if
// released later, one at 12.0 passes.
bool CanvasGroup::TakesPressFrom(const GameObject& object, double pressTime) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled() && pressTime < g->pressesFrom)
            return false;
    return true;
}

}  // namespace engine
