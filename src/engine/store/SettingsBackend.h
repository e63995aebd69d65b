// The persistence side of the settings store: what a backend loads at start
// and the batches of changes the store hands it. The store owns the values;
// a backend only mirrors them into durable storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<int32_t, float, std::string>;

// One transaction's worth of changes, applied in this order: clearAll, then
// deletes, then writes. The views point into the store and are valid only
// during the Write call.
struct SettingsBatch {
    bool clearAll = false;
    std::vector<std::string_view> deletes;
    std::vector<std::pair<std::string_view, const SettingsValue*>> writes;

    bool Empty() const { return !clearAll && deletes.empty() && writes.empty(); }
};

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    // Every stored key with its value, in no particular order.
    virtual std::vector<std::pair<std::string, SettingsValue>> Load() = 0;

    // Applies the whole batch or nothing. With `durable`, returns only once
    // the batch and every earlier write have reached stable storage (an
    // empty durable batch just makes earlier writes durable). Returns false
    // when nothing was applied; the backend logs why.
    virtual bool Write(const SettingsBatch& batch, bool durable) = 0;

    // Why the last Write failed, in words for the log and the player.
    virtual std::string LastError() const { return {}; }

    // Upkeep a durable Write left for later (such as folding a journal into
    // the file), run by the writer once whoever waited has its answer.
    virtual void Tidy() {}
};

}  // namespace engine
