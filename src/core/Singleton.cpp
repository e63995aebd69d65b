// Non-template helpers of the scene-singleton bases.
#include "core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace stratum::detail {

// Supplies the singleton templates with the readable type name they put on host objects and with
// the hook that runs a reset on World::OnReset.
std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return type.name();
    return demangled.get();
}

void SubscribeReset(void (*reset)()) {
    engine::World::OnReset().Subscribe(reset);
}

}  // namespace stratum::detail
