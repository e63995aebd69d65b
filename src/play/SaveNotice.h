// The on-screen notice "Progress is not being saved": a small pill at the
// top of the screen, shown while the settings store reports that changes are
// not reaching the disk (a full or failing disk, a read-only or locked
// file), hidden again once they do. It takes no touches, so the game plays
// on under it; the log says why. The store's SaveProblem is the status a
// richer HUD may show instead.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace stratum {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* Message = "Progress is not being saved";
    // Real seconds between two looks at the store's status.
    static constexpr float CheckSeconds = 0.5f;

    // Builds the notice as the last child of `uiRoot`, so it draws on top.
    static SaveNotice& Create(engine::GameObject& uiRoot);

    void LateUpdate() override;
    bool Shown() const;

private:
    engine::Ref<engine::GameObject> pill_;
    float sinceCheck_ = CheckSeconds;
};

}  // namespace stratum
