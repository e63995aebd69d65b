// A settings backend in the browser: the SQLite backend on the page's file
// system, each write followed by a write-back of the folder to IndexedDB
// (BrowserStorage). While IndexedDB refuses the write-backs, writes report
// failure, so the store keeps its changes, retries and shows its save
// notice, as it does for a failing disk.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/SettingsBackend.h"

namespace engine {

class SyncedBackend final : public SettingsBackend {
public:
    explicit SyncedBackend(std::unique_ptr<SettingsBackend> inner) : inner_(std::move(inner)) {}

    std::vector<std::pair<std::string, SettingsValue>> Load() override { return inner_->Load(); }
    bool Write(const SettingsBatch& batch, bool durable) override;
    std::string LastError() const override;

private:
    std::unique_ptr<SettingsBackend> inner_;
    std::string lastError_;
};

}  // namespace engine
