// The game's sprite sheet as the atlas bakes it: every sprite the screens
// name is there, once, each in its own region.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/GameSprites.h"

namespace stratum {
namespace {

// Checks the sheet's definitions first, then builds an atlas from them and looks up the sprites by
// name. The first half catches repeated names and missing paint functions, the second names that
// did not reach the atlas and regions that are shared.
TEST(GameSpritesTest, EveryNamedSpriteIsDrawnOnceInItsOwnRegion) {
    const engine::SpriteSheet sheet = GameSprites();
    EXPECT_NE(sheet.version, 0u);
    std::set<std::string> names;
    for (const engine::SpriteDef& def : sheet.sprites) {
        EXPECT_TRUE(names.insert(def.name).second) << def.name << " twice: the later one would hide the first";
        EXPECT_TRUE(def.paint) << def.name;
    }

    engine::UiAtlas atlas(sheet);
    // Neither font file exists, so the sprites have to be built without any fonts.
    atlas.Build("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    // A hand-kept list: a name missing here is not looked up, though the count below still covers
    // every sprite in the sheet.
    for (const char* name : {"white", "panel", "button", "shadow", "outline", "pill", "circle", "ring", "coin",
                             "crystal", "lightning", "clock", "bomb", "gift", "gear", "hand", "pickaxe", "worker",
                             "speed", "profit", "ad", "plus", "close", "star", "lock", "gallery", "roulette",
                             "arrowUp", "check", "heart", "burst", "keyGreen", "keyGrey", "keyWhite", "disc",
                             "handDown", "soundOn", "soundOff", "musicOn", "musicOff", "vibrateOn", "vibrateOff",
                             "shadowOn", "shadowOff", "privacy", "moreGames", "back", "arrowRight", "stamina",
                             "critical", "x2", "x3", "trophy"})
        EXPECT_NE(atlas.Sprite(name), nullptr) << name;
    EXPECT_EQ(atlas.SpriteNames().size(), sheet.sprites.size() + 1) << "all of the sheet and the white block";
    engine::uitest::ExpectEachSpriteInItsOwnRegion(atlas);
}

}  // namespace
}  // namespace stratum
