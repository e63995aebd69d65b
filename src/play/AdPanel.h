// What the ad network shows on screen: a full-screen panel over the game
// while an interstitial or rewarded ad runs, with its countdown (real
// seconds) and a close button that forfeits a rewarded ad's reward before
// the end and collects it after; and the banner at the bottom centre. The
// panel is a canvas above every other, so nothing under it takes touches.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

namespace stratum {

class AdNetwork;

class AdPanel : public engine::Component {
public:
    static constexpr int SortingOrder = 1000;
    // The banner's size in a landscape window, where it sits in the corner
    // beside the upgrade keys.
    static constexpr float LandscapeBannerScale = 0.62f;

    // Builds the panel's objects; `network` must outlive them.
    static AdPanel& Create(AdNetwork& network);

    void LateUpdate() override { Sync(); }
    void OnDestroy() override;

private:
    // The panel and the banner as the network has them now.
    void Sync();
    AdNetwork* network_ = nullptr;
    engine::Ref<engine::GameObject> fullScreen_;
    engine::Ref<engine::GameObject> banner_;
    engine::Text* kind_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* hint_ = nullptr;
    engine::Image* ring_ = nullptr;
    engine::Image* closeFace_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
    int shownSeconds_ = -1;
    // The ends of a full-screen ad, followed at once: the player's answer
    // may come outside a frame (the driver), and the next touch must find
    // the game uncovered.
    std::vector<engine::EventToken> hideTokens_;
};

}  // namespace stratum
