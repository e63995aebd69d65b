/*
 * Builds the ad screen once, then mirrors the ad network's state onto it. Create makes a banner
 * strip and a full-screen cover, both hidden at first, and Sync shows, hides and refills them from
 * what the network reports. Sync runs in each LateUpdate and also from four network events, so the
 * end of an ad need not wait for a frame. The close button changes nothing on screen itself: it
 * tells the network to close, and Sync picks up the result.
 */
#include "play/AdPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "clients/AdNetwork.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PortraitColumn.h"
#include "ui/ScreenWidgets.h"

namespace stratum {
namespace {

using engine::Color;
using glm::vec2;

// Alpha 1: the backdrop of a full-screen ad hides the game instead of dimming it.
constexpr Color kShade{0.06f, 0.07f, 0.10f, 1.0f};
constexpr Color kCard{0.98f, 0.96f, 0.90f, 1.0f};
constexpr Color kInk{0.23f, 0.18f, 0.16f, 1.0f};
constexpr Color kMuted{0.80f, 0.82f, 0.88f, 1.0f};
constexpr Color kAd{0.95f, 0.60f, 0.25f, 1.0f};
constexpr Color kDone{0.30f, 0.72f, 0.36f, 1.0f};
constexpr Color kClose{0.42f, 0.45f, 0.52f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};

// Anchored and pivoted at the same point of the parent.
engine::GameObject& Rect(const char* name, engine::GameObject& parent, vec2 anchor, vec2 size, vec2 offset = {}) {
    // The offset runs from the parent's anchor point to the same point of the child: anchor {1, 1}
    // with offset {-50, -120} puts the close button's top right corner 50 units in and 120 down
    // from the column's.
    return ScreenWidgets::Rect(name, parent, anchor, anchor, size, offset);
}

engine::Image& Fill(engine::GameObject& o, const char* sprite, Color color, bool sliced = true) {
    return ScreenWidgets::AddImage(o, sprite, color, sliced);
}

engine::Text& Label(engine::GameObject& o, const char* text, float size, Color color, bool bold = true) {
    return ScreenWidgets::AddText(o, text, size, color, bold);
}

}  // namespace

AdPanel& AdPanel::Create(AdNetwork& network) {
    engine::GameObject& root = engine::GameObject::Create("AdPanel");
    root.AddComponent<engine::Canvas>().sortingOrder = SortingOrder;
    root.AddComponent<engine::RectTransform>();
    AdPanel& panel = root.AddComponent<AdPanel>();
    panel.network_ = &network;
    const vec2 centre(0.5f, 0.5f), top(0.5f, 1.0f), bottom(0.5f, 0.0f);

    // The banner: a strip at the bottom centre; it takes no touches, so the
    // buttons it lies over still work. Made first, so a full-screen ad
    // covers it.
    engine::GameObject& banner = Rect("banner", root, bottom, {720, 112}, {0, 0});
    auto& strip = Fill(banner, "panel", {0.12f, 0.14f, 0.22f, 0.92f});
    strip.raycastTarget = false;
    // The icon is an image of its own, so it has to give up touches as well as the strip.
    Fill(Rect("icon", banner, {0.0f, 0.5f}, {84, 84}, {24, 0}), "crystal", kWhite, false).raycastTarget = false;
    Label(Rect("text", banner, centre, {560, 90}, {40, 0}), "Stratum Deep Digs - dig deeper!", 40, kWhite, false);
    panel.banner_ = &banner;
    banner.SetActive(false);

    engine::GameObject& full = engine::GameObject::Create("fullScreen", &root.transform());
    full.AddComponent<engine::RectTransform>().Stretch();
    Fill(full, "white", kShade, false);  // takes every touch under the ad
    // The ad's contents in the portrait column, so that a landscape or
    // squat window shows the whole of them, scaled to its height.
    engine::GameObject& column = engine::GameObject::Create("column", &full.transform());
    column.AddComponent<engine::RectTransform>();
    column.AddComponent<PortraitColumn>();

    panel.kind_ = &Label(Rect("kind", column, top, {900, 80}, {0, -150}), "Advertisement", 50, kMuted, false);
    engine::GameObject& card = Rect("card", column, centre, {860, 760}, {0, 60});
    Fill(card, "panel", kCard);
    Label(Rect("brand", card, top, {800, 110}, {0, -70}), "Stratum Deep Digs", 72, kInk);
    Label(Rect("pitch", card, top, {800, 80}, {0, -190}), "Dig deeper. Find more.", 52, kInk, false);
    Fill(Rect("icon", card, centre, {260, 260}, {0, -40}), "crystal", kWhite, false);
    Label(Rect("footer", card, bottom, {800, 70}, {0, 60}), "A friendly ad from our sponsor", 40,
          {0.45f, 0.40f, 0.36f, 1.0f}, false);

    engine::GameObject& timer = Rect("timer", column, centre, {240, 240}, {0, -520});
    panel.ring_ = &Fill(timer, "ring", kAd, false);
    // The radial fill is what turns the fillAmount set in Sync into a ring that empties as the ad
    // runs.
    panel.ring_->type = engine::ImageType::FilledRadial;
    // The "5" is never a real count: shownSeconds_ starts at -1, so the first Sync with an ad
    // overwrites it.
    panel.countdown_ = &Label(Rect("countdown", timer, centre, {240, 140}), "5", 110, kWhite);
    panel.countdown_->outline = true;
    panel.hint_ = &Label(Rect("hint", column, centre, {1000, 70}, {0, -720}), "", 44, kMuted, false);

    engine::GameObject& close = Rect("close", column, {1.0f, 1.0f}, {260, 120}, {-50, -120});
    panel.closeFace_ = &Fill(close, "button", kClose);
    close.AddComponent<engine::Button>().onClick += [&panel] {
        if (panel.network_) panel.network_->Close();
    };
    panel.closeLabel_ = &Label(Rect("label", close, centre, {240, 100}), "Close", 50, kWhite);
    panel.closeLabel_->outline = true;
    panel.fullScreen_ = &full;
    full.SetActive(false);
    // The subscriptions live in the network, which outlives the panel, so the handlers hold a Ref
    // and do nothing once it no longer resolves.
    const engine::Ref<AdPanel> self(&panel);
    const auto sync = [self](const std::string&) {
        if (AdPanel* p = self.Get()) p->Sync();
    };
    // The failure events carry an extra int; dropping it lets one handler serve all four. The id
    // goes unused too, as Sync reads the current ad afresh.
    const auto syncFailed = [sync](const std::string& id, int) { sync(id); };
    // OnDestroy unsubscribes by position, so the order here and there must change together.
    panel.hideTokens_ = {network.OnInterstitialHidden.Subscribe(sync), network.OnRewardedHidden.Subscribe(sync),
                         network.OnInterstitialDisplayFailed.Subscribe(syncFailed),
                         network.OnRewardedDisplayFailed.Subscribe(syncFailed)};

    return panel;
}

void AdPanel::OnDestroy() {
    // The tokens are stored all four at once, so another count means there is nothing to
    // unsubscribe, as after an earlier call.
    if (!network_ || hideTokens_.size() != 4) return;
    network_->OnInterstitialHidden.Unsubscribe(hideTokens_[0]);
    network_->OnRewardedHidden.Unsubscribe(hideTokens_[1]);
    network_->OnInterstitialDisplayFailed.Unsubscribe(hideTokens_[2]);
    network_->OnRewardedDisplayFailed.Unsubscribe(hideTokens_[3]);
    hideTokens_.clear();
}

void AdPanel::Sync() {
    if (!network_) return;
    if (engine::GameObject* banner = banner_.Get()) {
        const bool visible = network_->BannerVisible();
        if (banner->ActiveSelf() != visible) banner->SetActive(visible);
        // In a landscape window the bottom centre is the pit's and its keys':
        // the banner goes, smaller, to the bottom-right corner beside them.
        if (auto* rt = banner->GetComponent<engine::RectTransform>()) {
            const engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
            const bool landscape = canvas && PortraitColumn::Landscape(canvas->CanvasSize());
            const vec2 corner = landscape ? vec2{1.0f, 0.0f} : vec2{0.5f, 0.0f};
            // The anchor doubles as the record of the placement in force, so the banner is moved
            // only when the window changes between landscape and portrait.
            if (rt->AnchorMin() != corner) {
                rt->SetAnchors(corner);
                // With the pivot in the same corner, a zero offset keeps the banner flush with the
                // edge at either scale: at 0.62 its 720 by 112 becomes about 446 by 69.
                rt->SetPivot(corner);
                rt->SetAnchoredPosition({0.0f, 0.0f});
                banner->transform().SetLocalScale(glm::vec3(landscape ? LandscapeBannerScale : 1.0f));
            }
        }
    }
    engine::GameObject* full = fullScreen_.Get();
    // The text and image pointers used below are raw and belong to objects under this one, so this
    // check stands for them too.
    if (!full) return;
    const auto& showing = network_->Current();
    if (full->ActiveSelf() != showing.has_value()) full->SetActive(showing.has_value());
    if (!showing) {
        // No real count is -1, so the next ad writes its texts even if it starts at the second the
        // last one ended on.
        shownSeconds_ = -1;
        return;
    }
    const double left = std::max(0.0, showing->lengthSeconds - showing->elapsedSeconds);
    const bool rewarded = showing->kind == AdNetwork::AdKind::Rewarded;
    // Set before the early return below, so the ring moves smoothly while the texts change once a
    // second. A zero length gives an empty ring instead of a division by zero.
    ring_->fillAmount = showing->lengthSeconds > 0 ? static_cast<float>(left / showing->lengthSeconds) : 0.0f;
    // Rounded up, so 4.8 s left reads 5 and 0.1 s reads 1; zero, and with it "OK" and "Collect",
    // comes only when the full length has run.
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    kind_->text = rewarded ? "Rewarded ad" : "Advertisement";
    countdown_->text = seconds > 0 ? fmt::format("{}", seconds) : "OK";
    if (rewarded) {
        hint_->text = seconds > 0 ? fmt::format("Reward in {} s - closing now forfeits it", seconds)
                                  : "Reward earned - close to collect it";
        closeFace_->color = seconds > 0 ? kClose : kDone;
        closeLabel_->text = seconds > 0 ? "Close" : "Collect";
    } else {
        // The same objects serve both kinds of ad, so what a rewarded one left behind is reset
        // here.
        hint_->text = "";
        closeFace_->color = kClose;
        closeLabel_->text = "Close";
    }
}

}  // namespace stratum
