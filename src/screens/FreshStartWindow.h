// The fresh start's window: what the trade keeps and what restarts, the
// multiplier it gives now and the lasting one after it, and the key that
// takes it (inert while the offer is below its minimum). Closing the window
// cancels. Opened from the main screen in the endless level.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}

namespace stratum {

class FreshStart;

class FreshStartWindow : public engine::Component {
public:
    engine::Ref<engine::Text> offerView;
    engine::Ref<engine::Text> lastingView;
    engine::Ref<engine::Button> buttonTrade;
    // Found in the scene when not set.
    engine::Ref<FreshStart> freshStart;

    void Start() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
    // "TapButton", the trade, and the window closes.
    void ButtonTrade();

private:
    FreshStart* Fresh();
};

}  // namespace stratum
