/*
 * Switches the target object on or off from the level generator's stratum and, if asked, the count
 * of fresh starts. Start finds the references, subscribes to level updates and refreshes once
 * itself, so the state is right before the next update.
 */
#include "screens/EndlessOnly.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "economy/FreshStart.h"
#include "level/LevelGenerator.h"

namespace stratum {

void EndlessOnly::Start() {
    if (!levelGenerator) levelGenerator = engine::FindObjectOfType<LevelGenerator>();
    if (afterFreshStart && !freshStart) freshStart = engine::FindObjectOfType<FreshStart>();
    if (LevelGenerator* generator = levelGenerator.Get())
        generator->OnUpdateLevel.Subscribe([self = engine::Ref<EndlessOnly>(this)] {
            if (EndlessOnly* only = self.Get()) only->Refresh();
        });
    Refresh();
}

void EndlessOnly::Refresh() {
    const LevelGenerator* generator = levelGenerator.Get();
    // A missing generator counts as stratum 0.
    if (engine::GameObject* object = target.Get())
        object->SetActive((generator && generator->Stratum() > 0) ||
                          (afterFreshStart && freshStart && freshStart->Count() > 0));
}

}  // namespace stratum
