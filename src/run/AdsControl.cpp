/*
 * Turns JSON requests into calls on the ad network and reports its state back as JSON. Handle
 * picks the call by the request's action, and a success carries the Status taken after that call,
 * so the caller sees the result in the same reply. Bad input comes back as an error object before
 * the network is touched. No state is held here; it lies in the network and AdsManager.
 */
#include "run/AdsControl.h"

#include <cmath>
#include <limits>
#include <string>

#include "clients/AdNetwork.h"
#include "services/AdsManager.h"

namespace stratum {
namespace {

using nlohmann::json;

json Error(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

// A finite number within [min, max], when present.
bool ReadNumber(const json& request, const char* name, double min, double max, double& out, std::string& error) {
    // A missing field succeeds and leaves out as it was, which is how configure keeps settings
    // that are not named. A field given as null is present and fails.
    const auto it = request.find(name);
    if (it == request.end()) return true;
    // NaN is false in both range comparisons and would slip through them, hence the isfinite test.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
        it->get<double>() > max) {
        error = fmt::format("ads: \"{}\" is a number from {} to {}", name, min, max);
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

// With no ad on screen "showing" is null. The remaining time stops at 0, so an ad 31 s into a
// length of 30 does not report -1.
json AdsControl::Status(const AdNetwork& network) {
    json showing = nullptr;
    if (const auto& current = network.Current()) {
        showing = {{"kind", current->kind == AdNetwork::AdKind::Rewarded ? "rewarded" : "interstitial"},
                   {"adUnitId", current->adUnitId},
                   {"elapsed", current->elapsedSeconds},
                   {"length", current->lengthSeconds},
                   {"remaining", std::max(0.0, current->lengthSeconds - current->elapsedSeconds)}};
    }
    return {{"initialized", AdsManager::IsInit()},
            {"showing", std::move(showing)},
            {"banner", network.BannerVisible()},
            {"rewardedAvailable", AdsManager::IsRewardedAvailable()},
            {"canShowInterstitial", AdsManager::CanShowInterstitial()}};
}

json AdsControl::Handle(AdNetwork& network, const json& request) {
    // find gives end() on JSON that is not an object, so such a request gets the same error as one
    // without an action.
    const auto action = request.find("action");
    if (action == request.end() || !action->is_string())
        return Error("ads: \"action\" is \"reward\", \"close\", \"click\", \"fail\" or \"configure\"");
    const std::string& name = action->get_ref<const std::string&>();
    // Stays true for configure, which needs no ad on screen. The four answers to an ad overwrite
    // it with the network's reply.
    bool answered = true;
    if (name == "reward") {
        answered = network.Finish();
    } else if (name == "close") {
        answered = network.Close();
    } else if (name == "click") {
        answered = network.Click();
    } else if (name == "fail") {
        const auto code = request.find("code");
        // The range is checked before the cast, so 3000000000 is refused and not narrowed to
        // another code. 5.0 is refused too, as JSON holds it as a float.
        if (code == request.end() || !code->is_number_integer() ||
            code->get<int64_t>() < std::numeric_limits<int>::min() ||
            code->get<int64_t>() > std::numeric_limits<int>::max())
            return Error("ads: \"fail\" needs \"code\", a whole number");
        answered = network.FailDisplay(static_cast<int>(code->get<int64_t>()));
    } else if (name == "configure") {
        // Changes go into a copy that reaches Configure only after every field has passed, so one
        // bad value leaves all settings as they were. The chain of checks stops at the first
        // failure, and its error is the one returned.
        AdNetwork::Options options = network.options();
        std::string error;
        double errorCode = options.loadErrorCode;
        if (!ReadNumber(request, "fillRate", 0, 1, options.fillRate, error) ||
            !ReadNumber(request, "loadSeconds", 0, 3600, options.loadSeconds, error) ||
            !ReadNumber(request, "adSeconds", 0, 3600, options.adSeconds, error) ||
            !ReadNumber(request, "bannerRetrySeconds", 0.001, 3600, options.bannerRetrySeconds, error) ||
            !ReadNumber(request, "loadErrorCode", -1e9, 1e9, errorCode, error))
            return Error(error);
        // Read as a double, so 12.0 passes here and 12.5 does not. The limit of 1e9 either way
        // keeps the cast within int.
        if (errorCode != std::floor(errorCode)) return Error("ads: \"loadErrorCode\" is a whole number");
        options.loadErrorCode = static_cast<int>(errorCode);
        if (const auto late = request.find("rewardAfterHide"); late != request.end()) {
            if (!late->is_boolean()) return Error("ads: \"rewardAfterHide\" is true or false");
            options.rewardAfterHide = late->get<bool>();
        }
        network.Configure(options);
    } else {
        return Error(fmt::format("ads: unknown action \"{}\"", name));
    }
    if (!answered) return Error(fmt::format("ads: {}: no ad is showing", name));
    return {{"ok", true}, {"ads", Status(network)}};
}

}  // namespace stratum
