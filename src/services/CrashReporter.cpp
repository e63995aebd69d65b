/*
 * Listens for the analytics init notification while enabled. Init then starts the crash-report
 * client and sets the flags that Update polls on each frame.
 */
#include "services/CrashReporter.h"

#include <stdexcept>

#include "clients/CrashReportClient.h"
#include "engine/time/Time.h"
#include "services/Analytics.h"

namespace Lumra {

void CrashReporter::OnEnable() {
    subscription_ = Analytics::OnAnalyticsInit().Subscribe([this] { Init(); });
}

void CrashReporter::OnDisable() {
    // Waits for a delivery in progress: Init never runs on a gone object.
    Analytics::OnAnalyticsInit().Unsubscribe(subscription_);
    subscription_ = 0;
}

void CrashReporter::Init() {
    // Stored before isInit_, so an Update that sees isInit_ set also sees the final debug_.
    if (Analytics* analytics = Analytics::Instance()) debug_ = analytics->debug;
    stratum::CrashReportClient::Initialize();
    isInit_ = true;
    throw std::runtime_error(TestErrorText);
}

void CrashReporter::Update() {
    if (!isInit_ || !debug_) return;
    if (currentTimer < static_cast<float>(delayBetweenExceptions)) {
        currentTimer += engine::Time::unscaledDeltaTime();
        return;
    }
    // Reset before the throw, or every later frame would throw too. With a delay of 60 and frames
    // of 0.5 s, 120 updates fill the timer and the next one throws.
    currentTimer = 0.0f;
    throw std::runtime_error(TestErrorText);
}

}  // namespace Lumra
