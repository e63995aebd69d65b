// Callback list: subscribers run in subscription order. Subscribe returns a
// token for the few places that unsubscribe. A subscriber that throws is
// logged and the rest still run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++lastToken_;
        handlers_.push_back({token, std::make_shared<const Handler>(std::move(handler))});
        return token;
    }
    void Unsubscribe(EventToken token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    // Same as Subscribe, for the `event += handler` reading of designer wiring.
    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }

    // Handlers added during the call run from the next call on; removed ones
    // are skipped at once. Tokens only grow and the list keeps subscription
    // order, so the next handler to run is the first whose token is above
    // the last one run, found again after each call (a handler may change
    // the list); each runs from a shared copy, so one that unsubscribes
    // itself stays alive until it returns.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const EventToken last = lastToken_;
        EventToken ran = 0;
        for (;;) {
            const auto next = std::upper_bound(handlers_.begin(), handlers_.end(), ran,
                                               [](EventToken t, const Entry& e) { return t < e.token; });
            if (next == handlers_.end() || next->token > last) break;
            ran = next->token;
            const std::shared_ptr<const Handler> handler = next->handler;
            if (!*handler) continue;
            try {
                (*handler)(args...);
            } catch (const std::exception& ex) {
                Log::Error("event", "callback threw: {}", ex.what());
            } catch (...) {
                Log::Error("event", "callback threw a non-standard exception");
            }
        }
    }

    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<const Handler> handler;  // never null
    };
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
};

}  // namespace engine
