// One analytics event as the service takes it: a name and an ordered list
// of typed parameters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clients/AnalyticsClient.h"
#include "services/AnalitycsParameter.h"

namespace Lumra {

class AnalitycsEvent {
public:
    using Parameter = stratum::AnalyticsClient::Parameter;

    std::string eventName;

    explicit AnalitycsEvent(std::string name);
    // Absent entries are skipped.
    AnalitycsEvent(std::string name, const std::vector<std::optional<Parameter>>& parameters);
    AnalitycsEvent(std::string name, const std::vector<AnalitycsParameter>& parameters);

    void AddParameter(Parameter parameter);
    void AddParameter(const std::vector<std::optional<Parameter>>& parameters);
    const std::vector<Parameter>& GetParameters() const { return parameters_; }

private:
    std::vector<Parameter> parameters_;
};

}  // namespace Lumra
