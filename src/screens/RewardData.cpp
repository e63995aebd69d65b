/*
 * Reads the "rewards" section of a data document into a RewardData and copies parts of it into the
 * windows that use them. Load and Parse differ only in where the document comes from; both go
 * through Read, which takes each number with an allowed range. Mistakes gather in the document
 * while reading goes on, and Read returns either the errors or the complete data. The Apply
 * overloads then hand the bombs, clock and gift values to their windows.
 */
#include "screens/RewardData.h"

#include <fmt/format.h>

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "screens/BombsWindow.h"
#include "screens/ClockWindow.h"
#include "screens/GiftWindow.h"

namespace stratum {
namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// A day of seconds at most: a longer span of estimated income is no offer.
constexpr int kMaxSeconds = 24 * 3600;
// Prices start at 0, so an offer may cost nothing.
constexpr int kMaxCrystals = 1000000;

Number ReadAmount(const DataNode& node) {
    node.ExpectObject({"mainPart", "powerPart"});
    return Number::Raw(node.GetFloat("mainPart", FloatRange::AtLeast(0.0)),
                       node.GetInt("powerPart", IntRange::Between(0, 1000)));
}

// With `priced` false, costCrystal is not among the expected fields and the offer keeps the
// struct's default cost; the shop's speedAds is read this way.
RewardData::BonusOffer ReadBonus(const DataNode& node, bool priced) {
    RewardData::BonusOffer offer;
    if (priced) {
        node.ExpectObject({"costCrystal", "value", "seconds"});
        offer.costCrystal = node.GetInt("costCrystal", IntRange::Between(0, kMaxCrystals));
    } else {
        node.ExpectObject({"value", "seconds"});
    }
    // A multiplier of 0 would stop the game or every digger while it runs.
    offer.value = node.GetFloat("value", FloatRange::Between(0.01, 100.0));
    offer.seconds = node.GetInt("seconds", IntRange::Between(1, kMaxSeconds));
    return offer;
}

// An offer the shop's row has no tile for would be on sale nowhere.
std::vector<DataNode> ReadRow(const DataNode& node) {
    std::vector<DataNode> entries = node.AsArray();
    if (entries.size() > RewardData::MaxOffersInRow)
        node.Fail(fmt::format("must hold at most {} offers (a shop row shows {})", RewardData::MaxOffersInRow,
                              RewardData::MaxOffersInRow));
    // Too long a row is still returned whole, so the mistakes inside its entries are recorded as
    // well; the check at the end of Read then rejects the data.
    return entries;
}

std::vector<RewardData::BonusOffer> ReadBonusList(const DataNode& node) {
    std::vector<RewardData::BonusOffer> offers;
    for (const DataNode& entry : ReadRow(node)) offers.push_back(ReadBonus(entry, true));
    return offers;
}

engine::DataResult<RewardData> Read(const engine::DataDocument& document) {
    RewardData data;
    const DataNode root = document.Root();
    root.ExpectObject();
    const DataNode section = root.Field("rewards");
    section.ExpectObject({"bombs", "clock", "gift", "shop"});

    const DataNode bombs = section.Field("bombs");
    bombs.ExpectObject({"startNumberExplodingBombs", "diggerNumberExplodingBombs"});
    data.startNumberExplodingBombs = bombs.GetInt("startNumberExplodingBombs", IntRange::Between(0, 10000));
    data.diggerNumberExplodingBombs = bombs.GetInt("diggerNumberExplodingBombs", IntRange::Between(0, 1000));

    const DataNode clock = section.Field("clock");
    clock.ExpectObject({"secondsClock"});
    data.secondsClock = clock.GetInt("secondsClock", IntRange::Between(1, kMaxSeconds));

    const DataNode gift = section.Field("gift");
    gift.ExpectObject({"defaultReward", "secondsReward"});
    data.giftDefaultReward = ReadAmount(gift.Field("defaultReward"));
    // Zero is accepted here and for secondsWarp, while the clock and the timed bonuses need at
    // least one second.
    data.giftSecondsReward = gift.GetInt("secondsReward", IntRange::Between(0, kMaxSeconds));

    const DataNode shop = section.Field("shop");
    shop.ExpectObject({"speedAds", "speed", "damage", "timeWarps"});
    data.speedAds = ReadBonus(shop.Field("speedAds"), false);
    data.speed = ReadBonusList(shop.Field("speed"));
    data.damage = ReadBonusList(shop.Field("damage"));
    // Time warps carry an amount and a span instead of a multiplier, so ReadBonusList does not fit
    // them; going through ReadRow keeps them under the same row limit.
    for (const DataNode& entry : ReadRow(shop.Field("timeWarps"))) {
        RewardData::TimeWarpOffer warp;
        entry.ExpectObject({"costCrystal", "defaultValue", "secondsWarp"});
        warp.costCrystal = entry.GetInt("costCrystal", IntRange::Between(0, kMaxCrystals));
        warp.defaultValue = ReadAmount(entry.Field("defaultValue"));
        warp.secondsWarp = entry.GetInt("secondsWarp", IntRange::Between(0, kMaxSeconds));
        data.timeWarps.push_back(warp);
    }
    // The only check for failure, placed after the last field so that one attempt can report
    // mistakes from several sections. Anything read after this line would escape it, and a partly
    // valid RewardData is not returned.
    if (document.Failed()) return document.Errors();
    return data;
}

}  // namespace

engine::DataResult<RewardData> RewardData::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<RewardData> RewardData::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

// The values are copied, so a RewardData loaded later reaches a window only through another Apply.
void RewardData::Apply(BombsWindow& window) const {
    window.startNumberExplodingBombs = startNumberExplodingBombs;
    window.diggerNumberExplodingBombs = diggerNumberExplodingBombs;
}

void RewardData::Apply(ClockWindow& window) const {
    window.secondsClock = secondsClock;
}

void RewardData::Apply(GiftWindow& window) const {
    window.defaultReward = giftDefaultReward;
    window.secondsReward = giftSecondsReward;
}

}  // namespace stratum
