/*
 * Swaps the image's sprite in an endless routine, looking the image up again after each wait, so a
 * turn without an image is skipped and the cycle goes on.
 */
#include "shell/SwapSprite.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

namespace stratum {

void SwapSprite::Start() { StartRoutine(Cycle()); }

engine::Routine SwapSprite::Cycle() {
    for (;;) {
        if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = frame0;
        co_await engine::WaitRealtime(repeatTime);
        if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = frame1;
        co_await engine::WaitRealtime(repeatTime);
    }
}

}  // namespace stratum
