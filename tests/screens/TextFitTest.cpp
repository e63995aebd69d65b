// Every text of every screen and window, laid out as the renderer lays it
// out, at phone, tablet and desktop window sizes in portrait and landscape:
// none is wider than its box, and none runs into another's. The texts are
// the game's own in the states a new player meets (no ad loaded yet, the
// notification up, a level just dug out), and again with every timed bonus
// running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiPreferences.h"
#include "engine/ui/UiRenderer.h"
#include "play/PlayFeedback.h"
#include "screens/ClockWindow.h"
#include "screens/ScreenScene.h"
#include "shell/UiRoot.h"
#include "ui/GameSprites.h"
#include "ui/HorizontalScroll.h"

namespace stratum::test {
namespace {

std::string FontPath(const char* file) {
    const std::filesystem::path shipped = testing::ShippedAssetsDir() / "fonts" / file;
    if (std::filesystem::exists(shipped)) return shipped.string();
    return (std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file).string();
}

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.Name();
    for (const engine::Transform* t = o.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

// The element of the UI a text belongs to: the window, screen or
// notification right under the UI's layers, or the top bar.
const engine::GameObject* ElementOf(const engine::GameObject& o) {
    const engine::GameObject* element = &o;
    for (const engine::Transform* t = &o.transform(); t; t = t->Parent()) {
        const engine::Transform* up = t->Parent();
        if (!up) break;
        const std::string& name = up->gameObject().Name();
        if (name == "Screens" || name == "Windows" || name == "UI") {
            element = &t->gameObject();
            break;
        }
    }
    return element;
}

using Widget = engine::UiRenderer::LaidOutWidget;

// The nearest object above `o` that draws an image under the middle of the
// text's box: the panel, tile or button the text sits on (a caption under a
// round button sits on none).
const engine::GameObject* BackingOf(const engine::GameObject& o, const engine::Rect& box) {
    for (const engine::Transform* t = o.transform().Parent(); t; t = t->Parent()) {
        const engine::GameObject& up = t->gameObject();
        if (up.GetComponent<engine::Canvas>()) return nullptr;
        const auto* image = up.GetComponent<engine::Image>();
        const auto* rect = up.GetComponent<engine::RectTransform>();
        if (image && rect && image->Enabled() && image->color->a > 0.05f)
            return rect->CanvasRect().Contains(box.Center()) ? &up : nullptr;
    }
    return nullptr;
}

bool IsAncestor(const engine::GameObject& up, const engine::GameObject& o) {
    for (const engine::Transform* t = o.transform().Parent(); t; t = t->Parent())
        if (&t->gameObject() == &up) return true;
    return false;
}

// Inside a scrolling row, whose cards may stand past the edge.
bool InScroll(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Korvel::UI::HorizontalScroll>()) return true;
    return false;
}

// The falling gift passes over whatever lies under its fall, and confetti
// falls behind the level-complete card's texts.
bool Falls(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->Parent())
        if (t->gameObject().Name() == "giftParent" || t->gameObject().Name() == "confetti") return true;
    return false;
}

// The layers drawn over whichever screen is up.
bool OverEverything(const engine::GameObject& element) {
    return element.Name() == "UpBar" || element.Name() == "Notification" ||
           element.Name() == "PlayFeedback" || element.Name() == "RewardFigures";
}

// An icon or a button's face, as against a panel, a bar or a backdrop
// (stretched from slices).
bool Icon(const Widget& w) {
    const auto* image = dynamic_cast<const engine::Image*>(w.graphic);
    return image && image->type == engine::ImageType::Simple;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float margin) {
    return a.min.x + margin < b.Max().x && b.min.x + margin < a.Max().x && a.min.y + margin < b.Max().y &&
           b.min.y + margin < a.Max().y;
}

bool Plated(const Widget& w) {
    return w.plate.size != w.ink.size;
}

class TextFitTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        ASSERT_TRUE(atlas.Build(FontPath("DejaVuSans.ttf"), FontPath("DejaVuSans-Bold.ttf")));
    }
    void Booted() { canvas = engine::FindObjectOfType<engine::Canvas>(); }

    // What is drawn now: each text wider than its box, spilling past the
    // panel it sits on or cut by the window's edge; each text that another
    // text of its element (or of the top bar, the notification or the play
    // feedback, which lie over every screen) runs into, plates included,
    // that an image of its own element covers, or that such a layer's
    // translucent image lies over; and each text or plate that covers an
    // icon or a button of its own element.
    void Check(const std::string& view) {
        const std::vector<Widget> drawn = engine::UiRenderer::Widgets(*world, atlas);
        const engine::Rect screen{{0, 0}, canvas->CanvasSize()};
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Widget& t = drawn[i];
            if (!t.text || t.text->text->empty() || t.alpha < 0.05f) continue;
            // Off the screen (a carousel's far cards) is not seen.
            if (!Overlap(t.ink, screen, 0.0f)) continue;
            const engine::GameObject& object = t.text->gameObject();
            const std::string what = view + ": \"" + t.text->text.Get() + "\" (" + PathOf(object) + ")";
            // Half a unit of rounding is not a spill.
            EXPECT_LE(t.ink.size.x, t.box.size.x + 0.5f) << what << " is wider than its box";
            if (const engine::GameObject* backing = BackingOf(object, t.box)) {
                const engine::Rect under = backing->GetComponent<engine::RectTransform>()->CanvasRect();
                EXPECT_TRUE(t.ink.min.x >= under.min.x - 0.5f && t.ink.Max().x <= under.Max().x + 0.5f)
                    << what << " spills past " << PathOf(*backing);
                // A button's label keeps room at its ends, however large it grows.
                const float room = 0.25f * t.fontSize - 0.5f;
                if (backing->GetComponent<engine::Button>()) {
                    EXPECT_TRUE(t.ink.min.x >= under.min.x + room && t.ink.Max().x <= under.Max().x - room)
                        << what << " fills " << PathOf(*backing) << " edge to edge";
                }
            }
            if (!InScroll(object)) {
                // A plate may be cut by the edge, but at least half of its
                // rounded end shows, so its text does not read as cut.
                const float end = 0.5f * (t.ink.min.x - t.plate.min.x) - 0.5f;
                EXPECT_TRUE(t.ink.min.x >= end && t.ink.min.y >= -0.5f &&
                            t.ink.Max().x <= screen.size.x - end && t.ink.Max().y <= screen.size.y + 0.5f)
                    << what << " is cut by the window's edge";
            }
            const engine::GameObject* element = ElementOf(object);
            // A reward's figure lies over the top bar: it may cross a bar
            // or a panel, never an icon or a button, whichever is drawn first.
            if (object.Name() == "rewardFigure")
                for (const Widget& u : drawn)
                    if (!u.text && u.alpha >= 0.95f && Icon(u) && Overlap(t.ink, u.ink, 2.0f))
                        ADD_FAILURE() << what << " covers " << PathOf(u.graphic->gameObject());
            // Drawn over another widget's icon or face (the text's own
            // button and the panels it stands on are behind it by design).
            for (size_t j = 0; j < i; ++j) {
                const Widget& u = drawn[j];
                if (u.text || u.alpha < 0.95f || !Icon(u) || !Overlap(t.plate, u.ink, 2.0f)) continue;
                const engine::GameObject& under = u.graphic->gameObject();
                if (IsAncestor(under, object) || ElementOf(under) != element || Falls(under)) continue;
                if (under.transform().Parent() &&
                    IsAncestor(under.transform().Parent()->gameObject(), object))
                    continue;  // a mark on the same button
                ADD_FAILURE() << what << " covers " << PathOf(under);
            }
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const Widget& u = drawn[j];
                if (u.alpha < 0.05f) continue;
                const engine::GameObject& over = u.graphic->gameObject();
                const engine::GameObject* overElement = ElementOf(over);
                const bool same = element == overElement;
                // Within one element plates stay a quarter of a letter
                // apart, not edge to edge; a layer over everything may cross
                // a plate, never the letters.
                const bool plates = u.text && same && (Plated(t) || Plated(u));
                const float gap = 0.25f * std::max(t.fontSize, u.fontSize);
                if (!(plates ? Overlap(t.plate, u.plate, -gap) : Overlap(t.ink, u.ink, 2.0f))) continue;
                if (!u.text && IsAncestor(over, object)) continue;
                if (u.text && u.text->text->empty()) continue;
                const std::string by =
                    "\"" + (u.text ? u.text->text.Get() : over.Name()) + "\" (" + PathOf(over) + ")";
                if (u.text) {
                    EXPECT_FALSE(same || OverEverything(*element) || OverEverything(*overElement))
                        << what << " runs into " << by;
                } else if (u.alpha >= 0.95f) {
                    // A toast may cover what it lies over, and a falling gift
                    // pass over; a hint may not, nor a coin a counter.
                    EXPECT_FALSE((same && !Falls(over)) ||
                                 (overElement->Name() == "PlayFeedback" && element->Name() == "UpBar"))
                        << what << " is covered by " << by;
                    break;  // hidden from here on
                } else {
                    // The window dimmer lies over the screens by design; a
                    // toast or a widget's own layer must not let text show through.
                    EXPECT_FALSE(same || overElement->Name() == "Notification")
                        << what << " shows through " << by;
                }
            }
        }
    }

    // Every screen and window at every size; `eachSize` runs before each
    // size is walked.
    void WalkEverySize(const std::function<void()>& eachSize) {
        // The smallest windows also at the larger text sizes the settings offer,
        // and each with reduced motion too (the offers side by side).
        struct Size {
            float width, height, textScale = 1.0f;
            bool reducedMotion = false;
        };
        std::vector<Size> sizes = {{360, 640},       {540, 960},         {1080, 1920},
                                   {1280, 720},      {1920, 1080},       {540, 960, 1.25f},
                                   {540, 960, 1.5f}, {1280, 720, 1.25f}, {1280, 720, 1.5f}};
        for (size_t i = 0, n = sizes.size(); i < n; ++i)
            sizes.push_back({sizes[i].width, sizes[i].height, sizes[i].textScale, true});
        const auto apply = [](const Size& size) {
            engine::UiPreferences::SetTextScale(size.textScale);
            engine::UiPreferences::SetReducedMotion(size.reducedMotion);
            engine::Canvas::SetScreenSize({size.width, size.height});
            return fmt::format("{}x{} text {:.0f} %{}", size.width, size.height, size.textScale * 100.0f,
                               size.reducedMotion ? " reduced motion" : "");
        };
        engine::GameObject& windows = UiRoot::Windows(*manager);
        for (const auto& size : sizes) {
            const std::string at = apply(size);
            SCOPED_TRACE(at);
            eachSize();
            UIManager::BackToMainScreen();
            Frames(30);
            Check(at + " main screen");
            UIManager::ShowNotification("not enough money");
            Frames(15);
            Check(at + " notification");
            Seconds(1.5);
            UIManager::ShowScreen(*main->upgradeScreen.Get());
            Frames(30);
            Check(at + " upgrades");
            UIManager::BackToMainScreen();
            Frames(30);
            main->ButtonGallery();
            Frames(30);
            Check(at + " gallery");
            UIManager::BackToMainScreen();
            Frames(30);
            for (engine::Transform* child : windows.transform().Children()) {
                engine::GameObject& window = child->gameObject();
                if (window.Name() == "backgroundWindows") continue;
                UIManager::ShowWindow(window);
                Frames(30);
                Check(at + " " + window.Name());
                UIManager::ShowNotification("not enough crystals");
                Frames(15);
                Check(at + " " + window.Name() + " with the notification");
                Seconds(1.5);
                UIManager::HideWindow();
                Frames(30);
            }
            UIManager::ShowScreen(*generator->completeScreen.Get());
            Frames(30);
            Check(at + " level complete");
            UIManager::BackToMainScreen();
            Frames(30);
            // Coins from blocks on their way to the counter, checked along the way.
            if (PlayFeedback* feedback = engine::FindObjectOfType<PlayFeedback>()) {
                for (int i = 0; i < 6; ++i) {
                    feedback->CoinFrom({static_cast<float>(i % 3), -0.5f, static_cast<float>(i / 3)});
                    Frames(6);
                    Check(at + " coins flying");
                }
                Seconds(1.0);
                // Rewards rising under their counters, checked along the way.
                feedback->Added(Number(61700), false);
                feedback->Added(Number(25), true);
                for (int i = 0; i < 4; ++i) {
                    Frames(12);
                    Check(at + " rewards rising");
                }
                Seconds(1.0);
            }
        }
        // A new player's first digger bought, with money for the upgrades: the
        // tap hint and the upgrades badge show.
        Give(100000);
        Press(main->buttonWorker.button.Get());
        Frames(30);
        for (const auto& size : sizes) {
            const std::string at = apply(size);
            Frames(10);
            Check(at + " first digger");
        }
        engine::UiPreferences::SetTextScale(1.0f);
        engine::UiPreferences::SetReducedMotion(false);
    }

    engine::UiAtlas atlas{GameSprites()};
    engine::Canvas* canvas = nullptr;
};

TEST_F(TextFitTest, EveryTextFitsItsBoxAndNoneRunsIntoAnotherAtEverySize) {
    Boot();
    Booted();
    ASSERT_NE(canvas, nullptr);
    WalkEverySize([] {});
}

// The same walk with every timed bonus running, each timer showing by its
// offer: granted as a watched ad grants them, and again at each size so
// none runs out during the walk. The first level is deeper, so the doubled
// damage and speed do not dig it out halfway and put its card up.
TEST_F(TextFitTest, EveryTextFitsWithEveryBonusRunning) {
    levels = [](LevelSet& set) {
        set.levels[0] = testing::LevelBuilder("First").Pays(10).Layer(40).ExpirienceCoefficient(20).Caps(10, 10);
    };
    Boot();
    Booted();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(bonuses, nullptr);
    const ClockWindow* clock = main->clockWindow ? main->clockWindow->GetComponent<ClockWindow>() : nullptr;
    ASSERT_NE(clock, nullptr);
    WalkEverySize([&] {
        bonuses->ButtonAddTimeBonusProfitMultiplier(main->profitMultiplierValue, main->secondsBonusProfit);
        bonuses->ButtonAddTimeBonusSpeed(main->speedBonusValue, main->secondsSpeedBonus);
        bonuses->ButtonAddTimeBonusDamage(main->damageBonusValue, main->secondsDamageBonus);
        bonuses->ButtonAddTimeBonusClock(clock->secondsClock);
        bonuses->ButtonAddTimeBonusLightning(std::max(main->secondsBonusLightning, 30));
        for (const Bonus* bonus : {&bonuses->bonusProfitMultiplier, &bonuses->bonusSpeed,
                                   &bonuses->bonusDamage, &bonuses->bonusClock, &bonuses->bonusLightning})
            ASSERT_TRUE(bonus->background && bonus->background->ActiveSelf());
    });
}

// While the scene is still being built (the window draws the loading
// scene over it), the counters show no balance rather than a made-up 0;
// the first frame shows the real one.
TEST_F(TextFitTest, TheCountersShowNoBalanceBeforeTheirFirstFrame) {
    std::string before = "(not built)";
    built = [&] {
        before = upBar && upBar->moneyView
                     ? upBar->moneyView->text.Get() + "|" + upBar->crystalView->text.Get()
                     : "?";
    };
    Boot();
    EXPECT_EQ(before, "|");
    EXPECT_EQ(upBar->crystalView->text, "10");
}

// A balance rolls to its new value over a third of a second instead of
// jumping; headless it jumps.
TEST_F(TextFitTest, TheCountersRollToANewBalance) {
    Boot();
    Give(1000);
    const std::string during = upBar->moneyView->text;
    Frames(3);
    const std::string later = upBar->moneyView->text;
    Seconds(UpBar::RollTime + 0.1);
    EXPECT_EQ(upBar->moneyView->text, "1K");
    EXPECT_NE(during, "1K");
    EXPECT_NE(later, "1K");
    EXPECT_NE(during, later) << "it moves";
    world->SetPresented(false);
    Give(1000);
    EXPECT_EQ(upBar->moneyView->text, "2K");
}

// Each offer says what it gives and for how long, from the designer data.
TEST_F(TextFitTest, EachOfferSaysWhatItGives) {
    Boot();
    const auto caption = [](const engine::Ref<engine::Button>& button) {
        engine::Transform* t = button ? button->transform().Find("caption") : nullptr;
        return t ? t->gameObject().GetComponent<engine::Text>()->text.Get() : std::string("(none)");
    };
    EXPECT_EQ(caption(main->buttonDamageBonus), "x2 power 2 min");
    EXPECT_EQ(caption(main->buttonSpeedBonus), "x2 speed 2 min");
    EXPECT_EQ(caption(main->buttonGetBonusProfitMultiplier), "x3 coins 5 min");
    EXPECT_EQ(caption(main->buttonLightning), "Storm 30 s");
    EXPECT_EQ(caption(main->buttonClock), "Wake-up 4 min");
}

// A purchase pops its key and sends coins from the counter to it.
TEST_F(TextFitTest, APurchasePopsItsKeyAndSendsCoinsToIt) {
    Boot();
    Give(1000);
    Seconds(0.5);
    PlayFeedback* feedback = engine::FindObjectOfType<PlayFeedback>();
    ASSERT_NE(feedback, nullptr);
    engine::Button* key = main->buttonProfit.button.Get();
    ASSERT_NE(key, nullptr);
    key->Click();
    Frames(6);
    EXPECT_GT(key->CurrentEffect().scale, 1.02f) << "the key swells";
    Seconds(0.3);
    EXPECT_EQ(feedback->CoinsInFlight(), PlayFeedback::CoinsPerPurchase);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(key->CurrentEffect().scale, 1.0f);
}

}  // namespace
}  // namespace stratum::test
