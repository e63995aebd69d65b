/*
 * Turns the services section into a checked ServicesData and copies its values onto the
 * components. The readers do not stop at a bad field: failures are recorded on the document, and
 * Read tests for them once at the end, returning either the complete data or the errors. The Apply
 * overloads then fill the components' designer fields.
 */
#include "services/ServicesData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/CrashReporter.h"
#include "services/MediationAdsProvider.h"

namespace stratum {
namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

std::string ReadAdUnitId(const DataNode& node, std::string_view key) {
    const DataNode field = node.Field(key);
    std::string id = field.AsString();
    // The format is tested only if the field has not failed already, so a missing or non-text id
    // does not also get the format message. A bad id is still returned, but Read discards the data
    // once the document has failed.
    if (!field.Failed() && !AdNetwork::IsValidAdUnitId(id)) field.Fail("must be 16 hexadecimal digits");
    return id;
}

AdNetwork::Options ReadNetwork(const DataNode& node) {
    AdNetwork::Options options;
    // Names the same eight keys that are read below; a new option has to be added in both places.
    node.ExpectObject({"fillRate", "loadSeconds", "loadErrorCode", "initSeconds", "adSeconds", "bannerRetrySeconds",
                       "rewardAfterHide", "seed"});
    options.fillRate = node.GetFloat("fillRate", FloatRange::Between(0.0, 1.0));
    options.loadSeconds = node.GetFloat("loadSeconds", FloatRange::AtLeast(0.0));
    options.loadErrorCode = node.GetInt("loadErrorCode");
    options.initSeconds = node.GetFloat("initSeconds", FloatRange::AtLeast(0.0));
    options.adSeconds = node.GetFloat("adSeconds", FloatRange::AtLeast(0.0));
    // Zero is refused here, while the other durations in this block accept it.
    options.bannerRetrySeconds = node.GetFloat("bannerRetrySeconds", FloatRange::Above(0.0));
    options.rewardAfterHide = node.GetBool("rewardAfterHide");
    // The lower bound matters because of the cast: -1 would turn into 18446744073709551615.
    options.seed = static_cast<uint64_t>(node.GetInt("seed", IntRange::AtLeast(0)));
    return options;
}

AdsData ReadAds(const DataNode& node) {
    AdsData data;
    node.ExpectObject({"useLogging", "dntDestroyOnLoad", "timeBetweenIntBanner", "firstInterstitialAfterSeconds",
                       "sdkKey", "bannerID", "interstitialID", "rewardedID", "network"});
    data.useLogging = node.GetBool("useLogging");
    data.dntDestroyOnLoad = node.GetBool("dntDestroyOnLoad");
    data.timeBetweenIntBanner = node.GetFloat("timeBetweenIntBanner", FloatRange::AtLeast(0.0));
    // Up to a day of play: longer would read as ads switched off.
    data.firstInterstitialAfterSeconds =
        node.GetFloat("firstInterstitialAfterSeconds", FloatRange::Between(0.0, 24.0 * 3600.0));
    // Kept as a node, not just its text, so that a format failure is reported against this field.
    const DataNode key = node.Field("sdkKey");
    data.sdkKey = key.AsString();
    if (!key.Failed() && !AdNetwork::IsValidSdkKey(data.sdkKey)) key.Fail("must be 86 letters, digits or underscores");
    data.bannerID = ReadAdUnitId(node, "bannerID");
    data.interstitialID = ReadAdUnitId(node, "interstitialID");
    data.rewardedID = ReadAdUnitId(node, "rewardedID");
    data.network = ReadNetwork(node.Field("network"));
    return data;
}

AnalyticsData ReadAnalytics(const DataNode& node) {
    AnalyticsData data;
    node.ExpectObject({"dntDestroyOnLoad", "debug", "delayBetweenExceptions"});
    data.dntDestroyOnLoad = node.GetBool("dntDestroyOnLoad");
    data.debug = node.GetBool("debug");
    // Zero would make the crash reporter's timer test false at once, so its test error would come
    // on every frame instead of at intervals.
    data.delayBetweenExceptions = node.GetInt("delayBetweenExceptions", IntRange::AtLeast(1));
    return data;
}

engine::DataResult<ServicesData> Read(const engine::DataDocument& document) {
    ServicesData data;
    const DataNode root = document.Root();
    // No key list is given at the root, since the file may hold sections other than services.
    root.ExpectObject();
    const DataNode section = root.Field("services");
    section.ExpectObject({"ads", "analytics"});
    data.ads = ReadAds(section.Field("ads"));
    data.analytics = ReadAnalytics(section.Field("analytics"));
    // The one place where failures turn into a result; it must stay after the last read, or later
    // errors would be missed.
    if (document.Failed()) return document.Errors();
    return data;
}

}  // namespace

engine::DataResult<ServicesData> ServicesData::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

// Shares Read with Load, so text from memory passes the same checks as the file.
engine::DataResult<ServicesData> ServicesData::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

// The ad unit ids go to the manager only; the provider copies them from there when it sets up each
// ad kind.
void ServicesData::Apply(AdsManager& manager) const {
    manager.useLogging = ads.useLogging;
    manager.dntDestroyOnLoad = ads.dntDestroyOnLoad;
    manager.timeBetweenIntBanner = ads.timeBetweenIntBanner;
    manager.firstInterstitialAfterSeconds = ads.firstInterstitialAfterSeconds;
    manager.bannerID = ads.bannerID;
    manager.interstitialID = ads.interstitialID;
    manager.rewardedID = ads.rewardedID;
}

// ads.network is not copied by any of these overloads.
void ServicesData::Apply(MediationAdsProvider& provider) const {
    provider.SdkKey = ads.sdkKey;
}

// Has to come before Awake, which reads dntDestroyOnLoad, and before the worker thread reads
// debug.
void ServicesData::Apply(Lumra::Analytics& target) const {
    target.dntDestroyOnLoad = analytics.dntDestroyOnLoad;
    target.debug = analytics.debug;
}

// The debug setting is not copied here: the reporter takes it from the Analytics object in Init.
void ServicesData::Apply(Lumra::CrashReporter& reporter) const {
    reporter.delayBetweenExceptions = analytics.delayBetweenExceptions;
}

}  // namespace stratum
