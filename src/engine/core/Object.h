// Base of everything the scene owns (objects and components): a name and a
// liveness token that weak references test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique per process, in creation order.
    uint64_t InstanceId() const { return instanceId_; }
    // False once destroyed; memory may still be held until the frame ends.
    bool IsAlive() const { return *alive_; }

    // Shared with every Ref to this object; flipped to false on destruction.
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

protected:
    void MarkDestroyed() { *alive_ = false; }

private:
    std::string name_;
    std::shared_ptr<bool> alive_;
    uint64_t instanceId_;
};

}  // namespace engine
