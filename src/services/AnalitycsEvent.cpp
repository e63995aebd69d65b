/*
 * Collects parameters into one vector in the order given, whichever constructor or overload they
 * come through. Names are not compared, so two parameters with the same name are both kept.
 */
#include "services/AnalitycsEvent.h"

namespace Lumra {

AnalitycsEvent::AnalitycsEvent(std::string name) : eventName(std::move(name)) {}

AnalitycsEvent::AnalitycsEvent(std::string name, const std::vector<std::optional<Parameter>>& parameters)
    : eventName(std::move(name)) {
    AddParameter(parameters);
}

AnalitycsEvent::AnalitycsEvent(std::string name, const std::vector<AnalitycsParameter>& parameters)
    : eventName(std::move(name)) {
    // ToParameter() yields a parameter even for text it cannot parse, so unlike the optional list
    // no entry is dropped here.
    for (const AnalitycsParameter& p : parameters) parameters_.push_back(p.ToParameter());
}

void AnalitycsEvent::AddParameter(Parameter parameter) {
    parameters_.push_back(std::move(parameter));
}

void AnalitycsEvent::AddParameter(const std::vector<std::optional<Parameter>>& parameters) {
    for (const auto& p : parameters)
        if (p) parameters_.push_back(*p);
}

}  // namespace Lumra
