// Callback list: subscribers run in subscription order. Subscribe returns a
// token for the few places that unsubscribe. A subscriber that throws is
// logged and the rest still run.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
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
        handlers_.push_back({token, std::move(handler)});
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
    // are skipped at once.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const size_t count = handlers_.size();
        std::vector<EventToken> tokens;
        tokens.reserve(count);
        for (const Entry& e : handlers_) tokens.push_back(e.token);
        for (EventToken token : tokens) {
            Handler copy;
            for (const Entry& e : handlers_)
                if (e.token == token) {
                    copy = e.handler;
                    break;
                }
            if (!copy) continue;
            try {
                copy(args...);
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
        Handler handler;
    };
    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
};

}  // namespace engine
