// Designer values of the ads, analytics and crash-report objects and of the
// ad network client, read from the "services" section of assets/game.json
// and checked once. The SDK key is configuration, kept here and never in
// code.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "clients/AdNetwork.h"
#include "engine/data/DataResult.h"

namespace Lumra {
class Analytics;
class CrashReporter;
}  // namespace Lumra

namespace stratum {

class AdsManager;
class MediationAdsProvider;

struct AdsData {
    bool useLogging = false;
    bool dntDestroyOnLoad = false;
    float timeBetweenIntBanner = 60.0f;  // game seconds
    float firstInterstitialAfterSeconds = 0.0f;  // real seconds of play
    std::string sdkKey;                  // 86 letters, digits and underscores
    std::string bannerID, interstitialID, rewardedID;  // 16 hexadecimal digits each
    AdNetwork::Options network;
};

struct AnalyticsData {
    bool dntDestroyOnLoad = false;
    bool debug = false;
    int delayBetweenExceptions = 60;  // real seconds, the crash reporter's test mode
};

struct ServicesData {
    AdsData ads;
    AnalyticsData analytics;

    static engine::DataResult<ServicesData> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<ServicesData> Parse(std::string_view text, const std::string& fileName);

    // Designer fields only; call before the component starts up.
    void Apply(AdsManager& manager) const;
    void Apply(MediationAdsProvider& provider) const;
    void Apply(Lumra::Analytics& analytics) const;
    void Apply(Lumra::CrashReporter& reporter) const;
};

}  // namespace stratum
