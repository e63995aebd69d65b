// The notification that the analytics service is initialised. It is fired
// on the analytics worker thread while subscribers come and go on the main
// thread, so the list is guarded; delivery holds the guard, so a subscriber
// that leaves waits until a delivery in progress is over and is never
// called after it has gone.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Event.h"

namespace Lumra {

class AnalyticsInitEvent {
public:
    engine::EventToken Subscribe(std::function<void()> handler);
    void Unsubscribe(engine::EventToken token);
    // Calls the subscribers in order. One that throws ends the delivery (the
    // later ones are not called); the error is caught and logged here, the
    // boundary of the notification, and the caller goes on.
    void Invoke();
    void Clear();
    size_t Count() const;

private:
    struct Entry {
        engine::EventToken token;
        std::function<void()> handler;
    };
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
    engine::EventToken lastToken_ = 0;
};

}  // namespace Lumra
