// A real Analytics object over an in-memory outbox, for scene tests: each
// event the game sends reaches the outbox, and is also handed to a journal
// as one line ("event NAME" or "event NAME k=v ...").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clients/AnalyticsClient.h"
#include "clients/SqliteOutbox.h"
#include "engine/scene/GameObject.h"
#include "services/Analytics.h"

namespace stratum::testing {

class AnalyticsProbe {
public:
    AnalyticsProbe() : outbox_(SqliteOutbox::OpenMemory()), client_(std::make_unique<AnalyticsClient>(*outbox_)) {}

    // Makes the Analytics object in the current World; must be destroyed
    // (with its World) before the probe.
    Lumra::Analytics& Attach(std::function<void(std::string)> onLine, bool withParameters) {
        client_->SetListener([onLine = std::move(onLine), withParameters](
                                 std::string_view name, const std::vector<AnalyticsClient::Parameter>& parameters) {
            std::string line = "event " + std::string(name);
            if (withParameters)
                for (const auto& p : parameters)
                    if (const auto* text = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *text;
            if (onLine) onLine(line);
        });
        auto& analytics = engine::GameObject::Create("Analytics").AddComponent<Lumra::Analytics>();
        analytics.client = client_.get();
        return analytics;
    }

    AnalyticsClient& client() { return *client_; }
    std::vector<SqliteOutbox::Row> Rows() const { return outbox_->ReadAfter(0); }

private:
    std::unique_ptr<SqliteOutbox> outbox_;
    std::unique_ptr<AnalyticsClient> client_;
};

}  // namespace stratum::testing
