// The gallery screen over the showroom: the category it opens on, a second
// opening, the count label, the marks and hints, and the pause it holds.
#include "treasures/TreasureScene.h"

#include "economy/GameTimeManager.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "treasures/GalleryScreen.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

class Gallery : public TreasureScene {
protected:
    Gallery() { Build(); }

    void Build() {
        engine::GameObject& layer = engine::GameObject::Create("Screens");
        layer.AddComponent<engine::RectTransform>().Stretch();
        screen = &GalleryScreen::Create(layer, {"Ancient Amphora", "Fossil", "Golden Idol", "Royal Regalia"});
        screen->treasureManager = manager;
        screen->AttachIncomePanels(views);
        gameTime = &engine::GameObject::Create("GameTimeManager").AddComponent<GameTimeManager>();
        screen->gameTime = gameTime;
        screen->newObjectCheck = mark;
        screen->galleryHand = hand;
        Frames(1);
        gameTime->UpdateTimeScale();
    }
    void Reboot() {
        Restart();
        Build();
    }
    // What the main screen's button and the screen manager do.
    void Open(int index = 0) {
        screen->ShowGallery(index);
        screen->gameObject().SetActive(true);
        Frames(1);
    }
    void Close() {
        screen->gameObject().SetActive(false);
        Frames(1);
    }
    std::string Count() const { return screen->viewCountParts->text; }

    GalleryScreen* screen = nullptr;
    GameTimeManager* gameTime = nullptr;
};

TEST_F(Gallery, OpensOnCategoryZeroWhateverWasShownLast) {
    Open();
    screen->ShowCategory(2);
    Close();
    Open();
    EXPECT_EQ(screen->ShownCategory(), 0);
    EXPECT_TRUE(views[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(views[2]->gameObject().ActiveSelf());
    EXPECT_TRUE(galleryCam->Enabled());
    EXPECT_FALSE(mainCam->Enabled());
}

TEST_F(Gallery, ASecondShowGalleryWhileShowingChangesNothing) {
    Open();
    screen->ShowCategory(3);
    screen->ShowGallery(0);
    EXPECT_EQ(screen->ShownCategory(), 3);
    EXPECT_TRUE(views[3]->gameObject().ActiveSelf());
}

TEST_F(Gallery, TheCountShowsFoundOverAllParts) {
    manager->Category(1)->AddPart(0);
    manager->Category(1)->AddPart(5);
    Open();
    EXPECT_EQ(Count(), "0/6");
    for (int p = 0; p < 6; ++p) EXPECT_FALSE(Active(views[0]->parts[static_cast<size_t>(p)]));
    screen->ShowCategory(1);
    EXPECT_EQ(Count(), "2/6");
    EXPECT_EQ(screen->viewCategoryName->text, "Fossil");
}

// While parts are missing the gallery says what the whole collection pays;
// a full one shows its income panel instead.
TEST_F(Gallery, AnIncompleteCollectionSaysWhatTheWholeOnePays) {
    Treasure* fossil = manager->Category(1);
    fossil->income = 2000;
    fossil->timeAccumulation = 120;
    Open();
    screen->ShowCategory(1);
    ASSERT_NE(screen->viewCollectionPays.Get(), nullptr);
    EXPECT_EQ(screen->viewCollectionPays->text, "Whole, it pays 2K every 2 min");
    for (int p = 0; p < 6; ++p) fossil->AddPart(p);
    screen->ShowCategory(1);
    EXPECT_EQ(screen->viewCollectionPays->text, "");
}

TEST_F(Gallery, CategoryButtonsPlayTheSwishAndSwitchTheExhibit) {
    Open();
    journal.clear();
    screen->buttonsCategories[2].button->Click();
    EXPECT_EQ(journal, std::vector<std::string>{"play category"});
    EXPECT_EQ(screen->ShownCategory(), 2);
    EXPECT_EQ(screen->buttonsCategories[2].iconButton->sprite, screen->buttonsCategories[2].viewButtonSelected);
    EXPECT_EQ(screen->buttonsCategories[0].iconButton->sprite, screen->buttonsCategories[0].viewButtonDefault);
}

// The category row is a carousel: a swipe that starts on a button moves the
// row, the category that comes to the centre is shown with its swish, and a
// category chosen by its button or by opening stands in the centre.
TEST_F(Gallery, TheCategoryCarouselFollowsSwipesAndChoices) {
    Open();
    Korvel::UI::HorizontalScroll* row = screen->Carousel();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->IndexCenterElement(), 0);
    journal.clear();
    // A leftward swipe of 80 window pixels a frame, begun on the first button.
    auto* first = dynamic_cast<engine::PointerHandler*>(screen->buttonsCategories[0].button.Get());
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        first->OnDrag({0, {540, 200}, {540, 200}, {-80, 0}});
        Frames(1);
    }
    Frames(120);
    EXPECT_GT(screen->ShownCategory(), 0);
    EXPECT_EQ(row->IndexCenterElement(), screen->ShownCategory());
    EXPECT_TRUE(views[static_cast<size_t>(screen->ShownCategory())]->gameObject().ActiveSelf());
    EXPECT_FALSE(views[0]->gameObject().ActiveSelf());
    ASSERT_FALSE(journal.empty());
    for (const std::string& line : journal) EXPECT_EQ(line, "play category");

    screen->buttonsCategories[3].button->Click();
    Frames(60);
    EXPECT_EQ(row->IndexCenterElement(), 3);
    EXPECT_EQ(screen->ShownCategory(), 3);
    Close();
    Open();
    EXPECT_EQ(row->IndexCenterElement(), 0);
    Frames(60);
    EXPECT_EQ(screen->ShownCategory(), 0);
}

// A swipe over several categories shows each as it passes, with its swish,
// but only the one the row comes to rest on counts as shown: the new parts of
// those passed over keep their blink for their own showing.
TEST_F(Gallery, OnlyTheCategoryASwipeRestsOnCountsAsShown) {
    for (int c = 1; c < Categories; ++c) manager->Category(c)->AddPart(4);
    Open();
    journal.clear();
    auto* first = dynamic_cast<engine::PointerHandler*>(screen->buttonsCategories[0].button.Get());
    ASSERT_NE(first, nullptr);
    std::vector<int> passed{0};
    for (int i = 0; i < 6; ++i) {
        first->OnDrag({0, {540, 200}, {540, 200}, {-300, 0}});
        Frames(1);
        if (passed.back() != screen->ShownCategory()) passed.push_back(screen->ShownCategory());
        EXPECT_EQ(Emission(screen->ShownCategory(), 4), 0.0f) << "no blink while the row moves";
    }
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (passed.back() != screen->ShownCategory()) passed.push_back(screen->ShownCategory());
    }
    ASSERT_EQ(screen->ShownCategory(), 3) << "the swipe ends on the last category";
    EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(journal, (std::vector<std::string>{"play category", "play category", "play category"}))
        << "each category passed gives its swish";
    EXPECT_TRUE(manager->Category(3)->NewParts().empty());
    EXPECT_EQ(manager->Category(1)->NewParts(), std::vector<int>{4});
    EXPECT_EQ(manager->Category(2)->NewParts(), std::vector<int>{4});

    screen->buttonsCategories[1].button->Click();
    Frames(1);
    EXPECT_EQ(Emission(1, 4), 1.0f) << "the part passed over blinks at its own showing";
    EXPECT_TRUE(manager->Category(1)->NewParts().empty());
}

TEST_F(Gallery, OpeningClearsTheMarkAndHandAndShowsTheBackHintOnce) {
    SaveManager::SetKey(CrushingManager::KeyGalleryNewObject, true);
    mark->SetActive(true);
    hand->SetActive(true);
    Open();
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(SaveManager::GetKey(CrushingManager::KeyGalleryNewObject, true));
    EXPECT_TRUE(SaveManager::GetKey(CrushingManager::KeyGalleryHand, false));
    EXPECT_TRUE(screen->backHand->ActiveSelf());
    Close();
    Reboot();
    Open();
    EXPECT_FALSE(screen->backHand->ActiveSelf());
}

TEST_F(Gallery, TheGamePausesWhileOpenAndResumesOnLeaving) {
    ASSERT_GT(engine::Time::timeScale(), 0.0f);
    Open();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Close();
    EXPECT_GT(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(mainCam->Enabled());
    EXPECT_FALSE(galleryCam->Enabled());
    EXPECT_FALSE(screen->IsShowing());
}

TEST_F(Gallery, ATreasureFoundWhileTheGalleryIsOpenBlinksAtItsNextShowing) {
    Open();
    crushing->SetObject(Buried(3, 2));
    Seconds(0.6);
    EXPECT_EQ(manager->Category(3)->NewParts(), std::vector<int>{2});
    screen->ShowCategory(3);
    Frames(1);
    EXPECT_EQ(Emission(3, 2), 1.0f);
    EXPECT_EQ(Count(), "1/6");
}

TEST_F(Gallery, TheIncomePanelShowsForAFullCategoryOnlyAndRefusesEarlyCollection) {
    for (int p = 0; p < 6; ++p) manager->Category(2)->AddPart(p);
    Open();
    EXPECT_FALSE(views[2]->timerBackground->ActiveSelf());  // its exhibit is not shown
    screen->ShowCategory(2);
    ASSERT_TRUE(views[2]->timerBackground->ActiveSelf());
    EXPECT_EQ(views[2]->timerIncome->text, "1:59");  // a frame has run
    journal.clear();
    views[2]->buttonGetIncome->onClick.Invoke();
    EXPECT_EQ(journal, std::vector<std::string>{"sound ActionNotPossible"});
    Seconds(60.0);
    EXPECT_EQ(views[2]->timerIncome->text, "0:59") << "the label follows each whole second";
    Seconds(61.0);
    EXPECT_EQ(views[2]->timerIncome->text, "Ready");
    journal.clear();
    views[2]->buttonGetIncome->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"money 300", "sound AddMoney"}));
    screen->ShowCategory(0);
    EXPECT_FALSE(views[2]->timerBackground->ActiveSelf());
}

}  // namespace
}  // namespace stratum::testing
