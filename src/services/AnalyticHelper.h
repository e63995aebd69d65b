// Sends a named event without parameters; bound to controls.
// Not placed in the shipped screens: kept so a designer can bind it to a control.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace Lumra {

class AnalyticHelper : public engine::Component {
public:
    void AddLog(std::string_view name);
};

}  // namespace Lumra
