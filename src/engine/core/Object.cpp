/*
 * Numbers objects from 1 and clears their shared liveness flag on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(nextInstanceId++) {}

Object::~Object() { *alive_ = false; }

}  // namespace engine
