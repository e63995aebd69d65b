/*
 * Keeps subscribers in a token-tagged list under one recursive mutex. Because the mutex is
 * recursive, a handler may subscribe, unsubscribe or clear from inside Invoke on the same thread.
 */
#include "services/AnalyticsInitEvent.h"

#include <exception>

#include "engine/log/Log.h"

namespace Lumra {

engine::EventToken AnalyticsInitEvent::Subscribe(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    // Incremented before use, so the first token is 1 and 0 can stand for no subscription.
    entries_.push_back({++lastToken_, std::move(handler)});
    return lastToken_;
}

void AnalyticsInitEvent::Unsubscribe(engine::EventToken token) {
    const std::lock_guard lock(mutex_);
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void AnalyticsInitEvent::Invoke() {
    const std::lock_guard lock(mutex_);
    // Delivery walks a copy of the tokens and looks each one up again, as handlers may change
    // entries_. With tokens 1, 2 and 3, if 1 removes 2, then 3 runs next; a subscriber added
    // meanwhile waits for the next Invoke.
    std::vector<engine::EventToken> tokens;
    for (const Entry& e : entries_) tokens.push_back(e.token);
    try {
        for (engine::EventToken token : tokens) {
            // A copy of the handler is called, so one that unsubscribes itself does not destroy
            // the function while it runs.
            std::function<void()> handler;
            for (const Entry& e : entries_)
                if (e.token == token) handler = e.handler;
            if (handler) handler();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("analytics", "OnAnalyticsInit: a subscriber threw: {}", e.what());
    } catch (...) {
        engine::Log::Error("analytics", "OnAnalyticsInit: a subscriber threw a non-standard exception");
    }
}

void AnalyticsInitEvent::Clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t AnalyticsInitEvent::Count() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace Lumra
