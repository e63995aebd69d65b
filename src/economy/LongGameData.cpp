/*
 * Turns the "sinks", "away" and "freshStart" sections of the game file into one LongGameData,
 * checking names and ranges on the way. Load and Parse differ only in where the document comes
 * from; both hand it to Read, which starts from the struct's defaults and overwrites them section
 * by section. Failures are looked at once, after the last section, so a caller gets either the
 * complete data or the document's errors, not a half-read mix.
 */
#include "economy/LongGameData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"

namespace stratum {
namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// At most one flag may be set, since the first one set picks the allowed field names. Fields that
// are not read keep what the caller passed in: the storm keeps count 0 and value 1.
SinkOffer ReadOffer(const DataNode& node, SinkOffer offer, bool count, bool bonus, bool timed) {
    if (count)
        node.ExpectObject({"incomeSeconds", "count"});
    else if (bonus)
        node.ExpectObject({"incomeSeconds", "value", "seconds"});
    else if (timed)
        node.ExpectObject({"incomeSeconds", "seconds"});
    else
        node.ExpectObject({"incomeSeconds"});
    // With 0 the income would drop out and MoneySinks::PriceFor would give its floor of 1 however
    // rich the player is.
    offer.incomeSeconds = node.GetInt("incomeSeconds", IntRange::Between(1, 24 * 3600));
    if (count) offer.count = node.GetInt("count", IntRange::Between(1, 1000));
    // A multiplier of 1 or less buys nothing.
    if (bonus) offer.value = node.GetFloat("value", FloatRange::Between(1.01, 100.0));
    if (bonus || timed) offer.seconds = node.GetInt("seconds", IntRange::Between(1, 24 * 3600));
    return offer;
}

engine::DataResult<LongGameData> Read(const engine::DataDocument& document) {
    LongGameData data;
    const DataNode root = document.Root();
    // No names are listed at the root, because the same file holds other sections such as
    // "progression".
    root.ExpectObject();

    // Optional: without it the defaults hold.
    if (root.Has("sinks")) {
        const DataNode sinks = root.Field("sinks");
        sinks.ExpectObject({"priceGrowth", "resetSeconds", "bombs", "storm", "speed", "damage"});
        // Below 1 a price would fall with each purchase.
        data.sinks.priceGrowth = sinks.GetFloat("priceGrowth", FloatRange::Between(1.0, 100.0));
        // MoneySinks::FallenBack divides by this: at 300, 60 seconds of play take 0.2 off a count.
        data.sinks.resetSeconds = sinks.GetFloat("resetSeconds", FloatRange::Between(1.0, 7 * 24 * 3600.0));
        data.sinks.bombs = ReadOffer(sinks.Field("bombs"), data.sinks.bombs, true, false, false);
        data.sinks.storm = ReadOffer(sinks.Field("storm"), data.sinks.storm, false, false, true);
        data.sinks.speed = ReadOffer(sinks.Field("speed"), data.sinks.speed, false, true, false);
        data.sinks.damage = ReadOffer(sinks.Field("damage"), data.sinks.damage, false, true, false);
    }

    if (root.Has("away")) {
        const DataNode away = root.Field("away");
        away.ExpectObject({"enabled", "share", "capHours", "minSeconds"});
        data.away.enabled = away.GetBool("enabled");
        // Above 1 the game would pay more for being closed than for being played.
        data.away.share = away.GetFloat("share", FloatRange::Between(0.0, 1.0));
        data.away.capHours = away.GetFloat("capHours", FloatRange::Between(0.0, 7 * 24.0));
        data.away.minSeconds = away.GetInt("minSeconds", IntRange::Between(0, 24 * 3600));
    }

    if (root.Has("freshStart")) {
        const DataNode fresh = root.Field("freshStart");
        fresh.ExpectObject({"base", "exponent", "pointValue", "minimumOffer"});
        const DataNode base = fresh.Field("base");
        base.ExpectObject({"mainPart", "powerPart"});
        // At least 1, so FreshStart::PointsFor can take the base's logarithm. A mainPart of 100
        // with a powerPart of 7 is 1e9.
        const float mainPart = base.GetFloat("mainPart", FloatRange::Between(1.0, 1000.0));
        const int powerPart = base.GetInt("powerPart", IntRange::Between(0, 300));
        data.freshStart.base = Number::Raw(mainPart, powerPart);
        // 1 or more would give no diminishing return.
        data.freshStart.exponent = fresh.GetFloat("exponent", FloatRange::Between(0.001, 0.99));
        // FreshStart::Awake divides by this when a save holds only a multiplier: x3 at 1 per point
        // gives 2 points.
        data.freshStart.pointValue = fresh.GetFloat("pointValue", FloatRange::Between(0.001, 1000.0));
        // A ratio to the present multiplier: at 1.1, a player on x2 needs an offer of about x2.2.
        data.freshStart.minimumOffer = fresh.GetFloat("minimumOffer", FloatRange::Between(1.0, 1000.0));
    }

    if (document.Failed()) return document.Errors();
    return data;
}

}  // namespace

engine::DataResult<LongGameData> LongGameData::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<LongGameData> LongGameData::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

}  // namespace stratum
