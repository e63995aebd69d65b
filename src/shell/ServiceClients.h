// The outside service clients of one run of the game: the analytics outbox
// and client, the crash-report handlers and the ad network. The run (the
// window or the driver) owns them, and they outlive its World: the scene's
// service objects hold plain pointers to them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "clients/AdNetwork.h"
#include "clients/AnalyticsClient.h"
#include "clients/SqliteOutbox.h"
#include "services/ServicesData.h"

namespace stratum {

class ServiceClients {
public:
    static constexpr const char* OutboxFileName = "outbox.db";

    // With a data directory: the outbox file there, and the crash handlers
    // installed to write their report there, after a report left by the
    // previous run has been logged and moved into the outbox. Without one,
    // everything stays in memory and no handler is installed.
    ServiceClients(const std::optional<std::filesystem::path>& dataDir, const ServicesData& data);
    ~ServiceClients();
    ServiceClients(const ServiceClients&) = delete;
    ServiceClients& operator=(const ServiceClients&) = delete;

    SqliteOutbox& outbox() { return *outbox_; }
    AnalyticsClient& analytics() { return *analytics_; }
    AdNetwork& ads() { return ads_; }

    // What the crash report names as the build.
    static const char* BuildName();

private:
    std::unique_ptr<SqliteOutbox> outbox_;
    std::unique_ptr<AnalyticsClient> analytics_;
    AdNetwork ads_;
    bool crashHandlers_ = false;
};

}  // namespace stratum
