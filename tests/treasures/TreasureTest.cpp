// The collection: loading saved parts, adding parts and their callbacks,
// showing a category with its blink, and the income of a full category.
#include "treasures/TreasureScene.h"

#include "engine/time/Time.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

// Checks the treasure collection from saved flags to paid income. Tests put parts in by one of two
// routes: SaveParts writes flags that take effect after a Restart, while AddPart changes the
// running category at once and fires its callbacks. A frame is stepped before the state is read or
// changed, so the managers have started. The income tests build on this by filling a category,
// which sets its timer, and then stepping real time up to or past the 120 seconds.
class TreasureCollection : public TreasureScene {
protected:
    Treasure& Category(int index) { return *manager->Category(index); }
    // Writes the flags through the SaveManager and nothing else: the categories already running
    // are not told.
    void SaveParts(int category, std::initializer_list<int> parts) {
        for (int p : parts) SaveManager::SetKey(Treasure::PartKey(category, p), true);
    }
};

// Saved as 4, 0, 2 but read back as 0, 2, 4, so the result follows the part index and not the
// order of saving. Loaded parts do not count as new, so they will not blink.
TEST_F(TreasureCollection, LoadsTheSavedPartsOfEachCategoryInAscendingOrder) {
    SaveParts(1, {4, 0, 2});
    SaveParts(3, {5});
    Restart();
    Frames(1);
    EXPECT_EQ(Category(0).OpenedParts(), std::vector<int>{});
    EXPECT_EQ(Category(1).OpenedParts(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Category(3).OpenedParts(), std::vector<int>{5});
    EXPECT_TRUE(Category(1).NewParts().empty());
}

TEST_F(TreasureCollection, AFullCategoryAtStartIgnoresAddPart) {
    SaveParts(2, {0, 1, 2, 3, 4, 5});
    Restart();
    Frames(1);
    ASSERT_TRUE(Category(2).IsFull());
    int calls = 0;
    // One counter serves both events, so a zero at the end rules out a part announcement as well
    // as a timer change.
    Category(2).OnNewPart.Subscribe([&](int) { ++calls; });
    Category(2).OnChangeTimer.Subscribe([&](int) { ++calls; });
    Category(2).AddPart(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Category(2).OpenedParts().size(), 6u);
    EXPECT_TRUE(Category(2).NewParts().empty());
}

TEST_F(TreasureCollection, TheLastPartAnnouncesItselfBeforeTheTimerIsSet) {
    Frames(1);
    Treasure& amphora = Category(0);
    std::vector<std::string> calls;
    // Reading the timer inside the callback captures its value at that moment: still 0, because
    // the timer is set to 120 after the part has been announced.
    amphora.OnNewPart.Subscribe([&](int part) { calls.push_back(fmt::format("part {} timer {}", part, amphora.Timer())); });
    amphora.OnChangeTimer.Subscribe([&](int seconds) { calls.push_back(fmt::format("timer {}", seconds)); });
    for (int p : {5, 1, 0, 4, 2}) amphora.AddPart(p);
    // Drops what the first five parts reported, leaving the two calls of the sixth.
    calls.clear();
    amphora.AddPart(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"part 3 timer 0", "timer 120"}));
    // Parts added while running keep the order of adding; the ascending order comes from loading.
    EXPECT_EQ(amphora.OpenedParts(), (std::vector<int>{5, 1, 0, 4, 2, 3}));
    EXPECT_EQ(amphora.NewParts(), (std::vector<int>{5, 1, 0, 4, 2, 3}));
}

TEST_F(TreasureCollection, IndexesOutsideTheCategoryAreIgnored) {
    Frames(1);
    // Valid parts are 0 to 5, so -1 and 6 are the nearest wrong values on either side.
    for (int index : {-1, 6, 7, 1000}) {
        SCOPED_TRACE(index);
        int calls = 0;
        const engine::EventToken token = Category(1).OnNewPart.Subscribe([&](int) { ++calls; });
        Category(1).AddPart(index);
        // The lambda refers to a counter local to this pass of the loop, so it must be removed
        // before the counter goes out of scope.
        Category(1).OnNewPart.Unsubscribe(token);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(Category(1).OpenedParts().empty());
    }
    // Asked of the manager directly, since the fixture's Category helper dereferences the result
    // and must not get a null. With four categories, 4 is the first index past the end.
    EXPECT_EQ(manager->Category(4), nullptr);
    EXPECT_EQ(manager->Category(-1), nullptr);
    manager->ShowCategory(9);  // shows nothing, breaks nothing
    for (TreasureView* view : views) EXPECT_FALSE(view->gameObject().ActiveSelf());
}

TEST_F(TreasureCollection, ShowingACategoryActivatesOnlyItsViewAndFoundParts) {
    Frames(1);
    Category(1).AddPart(2);
    Category(1).AddPart(4);
    manager->ShowCategory(1);
    for (int c = 0; c < Categories; ++c) EXPECT_EQ(views[static_cast<size_t>(c)]->gameObject().ActiveSelf(), c == 1);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(Active(views[1]->parts[static_cast<size_t>(p)]), p == 2 || p == 4) << p;
    // Showing the category uses up its list of new parts, which is why a second showing has
    // nothing to blink.
    EXPECT_TRUE(Category(1).NewParts().empty());
}

// The showroom draws a dark outline where each missing part will go, and
// takes it away once the part is shown.
TEST_F(TreasureCollection, TheShowroomOutlinesEachMissingPart) {
    const TreasurePrefabs::Showroom room = TreasurePrefabs::BuildShowroom(nullptr, 360.0f);
    ASSERT_FALSE(room.views.empty());
    for (const TreasureView* view : room.views) {
        ASSERT_EQ(view->outlines.size(), view->parts.size());
        for (const auto& outline : view->outlines) {
            ASSERT_TRUE(outline);
            EXPECT_TRUE(outline->ActiveSelf());
            const auto* renderer = outline->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_LT(renderer->material.color.r, 0.5f) << "drawn dark, not as the part";
        }
    }
    TreasureView& view = *room.views[0];
    // Parts 1 and 3 are passed as found and the list of new ones is empty, so their outlines must
    // give way without any blink.
    view.UpdateView({1, 3}, {});
    for (size_t p = 0; p < view.parts.size(); ++p) {
        const bool found = p == 1 || p == 3;
        EXPECT_EQ(view.parts[p]->ActiveSelf(), found) << p;
        EXPECT_EQ(view.outlines[p]->ActiveSelf(), !found) << p;
    }
}

TEST_F(TreasureCollection, NewPartsBlinkEightTimesInRealTimeOnTheFirstShowingOnly) {
    Frames(1);
    Category(0).AddPart(3);
    engine::Time::SetTimeScale(0.0f);  // the gallery pauses the game
    manager->ShowCategory(0);
    int risingEdges = 0;
    float last = Emission(0, 3);
    // ShowCategory may light the part before the first frame. That edge would be missed by the
    // loop, so it is counted here.
    if (last > 0.5f) ++risingEdges;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        const float now = Emission(0, 3);
        // A blink is counted when the glow crosses 0.5 upwards, so frames that stay lit are not
        // counted again. The 200 frames cover about 3.3 seconds of real time.
        if (now > 0.5f && last <= 0.5f) ++risingEdges;
        last = now;
    }
    EXPECT_EQ(risingEdges, TreasureView::BlinkCount);
    EXPECT_EQ(Emission(0, 3), 0.0f);

    manager->ShowCategory(0);  // a second showing: nothing new
    Frames(1);
    EXPECT_EQ(Emission(0, 3), 0.0f);
}

TEST_F(TreasureCollection, HidingTheExhibitMidBlinkLeavesNoPartGlowing) {
    Frames(1);
    Category(2).AddPart(0);
    manager->ShowCategory(2);
    // Two frames in, the first blink is still at full glow, so the switch to another category
    // interrupts it halfway.
    Frames(2);
    ASSERT_EQ(Emission(2, 0), 1.0f);
    manager->ShowCategory(3);
    EXPECT_EQ(Emission(2, 0), 0.0f);
}

TEST_F(TreasureCollection, GalleryCamerasSwitchAndHideSurvivesAGoneCamera) {
    Frames(1);
    manager->ShowGallery();
    EXPECT_FALSE(mainCam->Enabled());
    EXPECT_TRUE(galleryCam->Enabled());
    // The fixture's galleryCam pointer is dead from here on; the rest of the test looks at mainCam
    // alone.
    engine::DestroyImmediate(galleryCam->gameObject());
    manager->HideGallery();
    EXPECT_TRUE(mainCam->Enabled());
}

// ---- income of a full category

class TreasureIncome : public TreasureCollection {
protected:
    // As the crushing scene would: each flag saved, then the part added.
    void Fill(int category) {
        // The sixth AddPart completes the category and sets the timer, so the 120 seconds run from
        // the end of this loop.
        for (int p = 0; p < 6; ++p) {
            SaveParts(category, {p});
            Category(category).AddPart(p);
        }
    }
};

TEST_F(TreasureIncome, TheTimerCountsDownInRealTimeAlsoWhilePaused) {
    Frames(1);
    Fill(1);
    engine::Time::SetTimeScale(0.0f);
    Seconds(30.0);
    EXPECT_NEAR(Category(1).Timer(), 90.0f, 0.05f);
    EXPECT_FALSE(Category(1).IncomeReady());
    // 30 and 91 make 121 seconds, one past the end. The timer must stop at exactly 0 and not go
    // negative.
    Seconds(91.0);
    EXPECT_EQ(Category(1).Timer(), 0.0f);
    EXPECT_TRUE(Category(1).IncomeReady());
}

TEST_F(TreasureIncome, CollectingPaysTheIncomeAndRestartsTheTimer) {
    Frames(1);
    Fill(2);
    Seconds(121.0);
    std::vector<std::string> calls;
    // Subscribed after the countdown has run out, so the list holds just what collecting causes:
    // the timer set first, then the start event.
    Category(2).OnChangeTimer.Subscribe([&](int s) { calls.push_back(fmt::format("timer {}", s)); });
    Category(2).OnStartTimer.Subscribe([&] { calls.push_back("start"); });
    journal.clear();
    Category(2).GetIncome();
    EXPECT_EQ(journal, std::vector<std::string>{"money 300"});
    EXPECT_EQ(calls, (std::vector<std::string>{"timer 120", "start"}));
    EXPECT_FALSE(Category(2).IncomeReady());
}

TEST_F(TreasureIncome, TheCollectButtonIsLiveOnlyWhenTheTimerHasRunOut) {
    engine::GameObject& buttonObject = engine::GameObject::Create("Collect");
    auto& button = buttonObject.AddComponent<engine::Button>();
    views[0]->buttonGetIncome = &button;
    Frames(1);
    EXPECT_FALSE(button.interactable);
    Fill(0);
    Seconds(60.0);
    EXPECT_FALSE(button.interactable);
    Seconds(61.0);
    EXPECT_TRUE(button.interactable);
}

TEST_F(TreasureIncome, TheTimerKeepsItsEndAcrossARestart) {
    Frames(1);
    Fill(3);
    Seconds(10.0);
    // Closed for 50 seconds of wall-clock time: 60 of the 120 are left.
    Restart(50.0);
    Frames(1);
    ASSERT_TRUE(Category(3).IsFull());
    EXPECT_NEAR(Category(3).Timer(), 60.0f, 1.0f);
    // Adds 200 seconds to the time already gone, well past the saved end, so the income waits at
    // the first frame.
    Restart(200.0);
    Frames(1);
    EXPECT_TRUE(Category(3).IncomeReady());
}

TEST_F(TreasureIncome, ASavedEndBeyondOnePeriodIsHeldToOnePeriod) {
    SaveParts(0, {0, 1, 2, 3, 4, 5});
    // An end far in the future is cut to one period of 120 seconds. Text that is no number, as for
    // category 1 below, counts as a timer that has run out.
    SaveManager::SetKey(Treasure::IncomeEndKey(0), std::string_view("99999999999"));
    SaveParts(1, {0, 1, 2, 3, 4, 5});
    SaveManager::SetKey(Treasure::IncomeEndKey(1), std::string_view("soon"));
    Restart();
    Frames(1);
    EXPECT_LE(Category(0).Timer(), 120.0f);
    EXPECT_GT(Category(0).Timer(), 119.0f);
    EXPECT_TRUE(Category(1).IncomeReady());
}

}  // namespace
}  // namespace stratum::testing
