/*
 * Opens the analytics outbox and client for a run, and with a data directory also the crash
 * reporting.
 */
#include "shell/ServiceClients.h"

#include "clients/CrashReportClient.h"

#ifndef STRATUM_VERSION
#define STRATUM_VERSION "dev"
#endif

namespace stratum {

const char* ServiceClients::BuildName() {
    return "Stratum " STRATUM_VERSION;
}

ServiceClients::ServiceClients(const std::optional<std::filesystem::path>& dataDir, const ServicesData& data)
    : ads_(data.ads.network) {
    if (!dataDir) {
        outbox_ = SqliteOutbox::OpenMemory();
        analytics_ = std::make_unique<AnalyticsClient>(*outbox_);
        return;
    }
    outbox_ = SqliteOutbox::OpenFile((*dataDir / OutboxFileName).string());
    analytics_ = std::make_unique<AnalyticsClient>(*outbox_);
    const std::filesystem::path report = *dataDir / CrashReportClient::ReportFileName;
    CrashReportClient::DeliverPending(report, *analytics_);
    crashHandlers_ = CrashReportClient::Install(report, BuildName());
}

ServiceClients::~ServiceClients() {
    // Handlers are removed only if the constructor installed them. This body runs before the
    // members go, so the outbox and the client still exist here; the client is then destroyed
    // before the outbox it was built on.
    if (crashHandlers_) CrashReportClient::Uninstall();
    CrashReportClient::Shutdown();
}

}  // namespace stratum
