// The level-complete card: the time the level took, the blocks dug, the
// treasures found of those buried and the money earned, with confetti; the
// count survives a restart mid-level and starts over with the next level.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "screens/Confetti.h"
#include "screens/LevelRecord.h"
#include "screens/ScreenScene.h"
#include "support/StoredKeys.h"

namespace stratum::test {
namespace {

class LevelEndTest : public ScreenScene {
protected:
    std::string Line(const char* name) {
        engine::Transform* t = complete->transform().Find("card");
        engine::Transform* line = t ? t->Find(name) : nullptr;
        return line ? line->gameObject().GetComponent<engine::Text>()->text.Get() : "(none)";
    }
};

TEST_F(LevelEndTest, TheCardTellsWhatTheLevelCameTo) {
    Boot();
    // Half the level, then a restart: the count goes on.
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) generator->DeleteBlock({x, generator->TotalHeight() - 1, z});
    Seconds(2.0);
    Restart();
    LevelRecord* record = engine::FindObjectOfType<LevelRecord>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Blocks(), 9);
    EXPECT_GE(record->Seconds(), 2.0);
    EXPECT_TRUE(Stored(testing::StoredKey::LevelBlocks));
    EXPECT_TRUE(Stored(testing::StoredKey::LevelSeconds));
    Seconds(63.0);
    DigOut();
    ASSERT_TRUE(Active(&complete->gameObject()));
    EXPECT_EQ(record->Blocks(), 18);
    const std::string card = Line("timeAndBlocks");
    EXPECT_EQ(card.rfind("1:0", 0), 0u) << card << ": a minute and some seconds played";
    EXPECT_NE(card.find(" played \u00b7 18 blocks dug"), std::string::npos) << card;
    EXPECT_EQ(Line("treasuresAndMoney"), "0 of 0 treasures \u00b7 180 earned");
    const Confetti* confetti = complete->gameObject().GetComponentInChildren<Confetti>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(confetti->Falling(), 0);
    Seconds(Confetti::FallTime + 1.0);
    EXPECT_EQ(confetti->Falling(), 0);
    // Time on the card stands still, and the next level starts over.
    EXPECT_EQ(Line("timeAndBlocks"), card);
    Press(complete->buttonNextLevel.Get());
    EXPECT_EQ(record->Blocks(), 0);
    EXPECT_LT(record->Seconds(), 1.0);
}

// The shipped Meadow buries four amphora shards: the card counts them, and a
// part found in an earlier session counts as found after a restart.
TEST_F(LevelEndTest, TheCardCountsTheShippedLevelsTreasures) {
    levels = [](LevelSet& set) { set = GameAssets::Load(testing::ShippedAssetsDir()).Value().levels; };
    Boot();
    ASSERT_EQ(generator->CurrentLevel()->name, "Meadow");
    LevelRecord* record = engine::FindObjectOfType<LevelRecord>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TreasuresTotal(), 4);
    EXPECT_EQ(record->TreasuresFound(), 0);
    // The top rows, down to the shallowest shard (row 7 from the bottom).
    for (int y = generator->TotalHeight() - 1; y >= 6; --y)
        for (int x = 0; x < generator->size.x; ++x)
            for (int z = 0; z < generator->size.y; ++z) generator->DeleteBlock({x, y, z});
    Seconds(3.0);
    EXPECT_EQ(record->TreasuresFound(), 1);
    Restart();
    record = engine::FindObjectOfType<LevelRecord>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TreasuresTotal(), 4);
    EXPECT_EQ(record->TreasuresFound(), 1);
    DigOut();
    ASSERT_TRUE(Active(&complete->gameObject()));
    const std::string card = Line("treasuresAndMoney");
    EXPECT_EQ(card.rfind("4 of 4 treasures", 0), 0u) << card;
}

TEST_F(LevelEndTest, TheClockReadsMinutesAndHours) {
    EXPECT_EQ(LevelRecord::Clock(0), "0:00");
    EXPECT_EQ(LevelRecord::Clock(452.4), "7:32");
    EXPECT_EQ(LevelRecord::Clock(3725), "1:02:05");
}

}  // namespace
}  // namespace stratum::test
