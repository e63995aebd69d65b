// The services' designer data: the shipped file passes, and each broken
// value is refused naming the field and the rule.
#include "services/ServicesData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace stratum {
namespace {

// Checks ServicesData::Parse against the shipped game.json and against copies of it with one value
// broken. Each call of Shipped reads and parses the file afresh, so a change made for one case
// cannot leak into the next. The document is dumped back to text before parsing, and the result is
// either the data, whose values are compared, or an error, whose message is searched.
nlohmann::ordered_json Shipped() {
    std::ifstream in(std::string(STRATUM_ASSETS_DIR) + "/game.json");
    return nlohmann::ordered_json::parse(in);
}

TEST(ServicesDataTest, TheShippedSettingsLoad) {
    const auto data = ServicesData::Parse(Shipped().dump(), "game.json");
    ASSERT_TRUE(data) << data.Error().Message();
    EXPECT_TRUE(AdNetwork::IsValidSdkKey(data.Value().ads.sdkKey));
    // Three minutes between interstitials, and none in a new player's first ten of play.
    EXPECT_EQ(data.Value().ads.timeBetweenIntBanner, 180.0f);
    EXPECT_EQ(data.Value().ads.firstInterstitialAfterSeconds, 600.0f);
    EXPECT_EQ(data.Value().analytics.delayBetweenExceptions, 60);
}

TEST(ServicesDataTest, BrokenValuesNameTheirFieldAndRule) {
    struct Case {
        const char* pointer;
        nlohmann::ordered_json value;
        const char* field;
        const char* rule;
    };
    // The broken keys differ in what is wrong: 85 letters and a "!" have the right length of 86
    // but a wrong character, and the rewardedID has 16 characters with a "g" at the end, while the
    // bannerID has hexadecimal digits but just 8 of them.
    const Case cases[] = {
        {"/services/ads/sdkKey", "short", "sdkKey", "86 letters"},
        {"/services/ads/sdkKey", std::string(85, 'a') + "!", "sdkKey", "86 letters"},
        {"/services/ads/rewardedID", "c0edf52f5d470e3g", "rewardedID", "16 hexadecimal"},
        {"/services/ads/bannerID", "34ecf7cc", "bannerID", "16 hexadecimal"},
        {"/services/ads/network/fillRate", 1.5, "fillRate", ""},
        {"/services/ads/timeBetweenIntBanner", -1, "timeBetweenIntBanner", ""},
        {"/services/ads/firstInterstitialAfterSeconds", -5, "firstInterstitialAfterSeconds", ""},
        {"/services/ads/firstInterstitialAfterSeconds", 1e6, "firstInterstitialAfterSeconds", ""},
        {"/services/ads/firstInterstitialAfterSeconds", "ten minutes", "firstInterstitialAfterSeconds", ""},
        {"/services/analytics/delayBetweenExceptions", 0, "delayBetweenExceptions", ""},
    };
    for (const Case& c : cases) {
        auto doc = Shipped();
        // Indexing a non-const document by pointer adds a missing member instead of failing, so
        // each pointer has to match the layout of the shipped file to break the value it means.
        doc[nlohmann::ordered_json::json_pointer(c.pointer)] = c.value;
        const auto data = ServicesData::Parse(doc.dump(), "game.json");
        // Must stop the test here, since the error read below exists only when parsing failed.
        ASSERT_FALSE(data) << c.pointer;
        const std::string message = data.Error().Message();
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.rule), std::string::npos) << message;
        EXPECT_EQ(message.find(std::string(85, 'a')), std::string::npos) << "the key is not repeated";
    }
}

}  // namespace
}  // namespace stratum
