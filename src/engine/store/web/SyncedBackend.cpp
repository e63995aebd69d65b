#include "engine/store/web/SyncedBackend.h"

#include "engine/store/web/BrowserStorage.h"

namespace engine {

bool SyncedBackend::Write(const SettingsBatch& batch, bool durable) {
    if (!inner_->Write(batch, durable)) {
        lastError_ = inner_->LastError();
        return false;
    }
    // SQLite's commit is in the page's memory; IndexedDB keeps it. Writing
    // the batch again after a refused write-back is harmless, so the store
    // may simply retry.
    BrowserStorage::Persist();
    const std::string problem = BrowserStorage::Problem();
    if (!problem.empty()) {
        lastError_ = "the browser's storage refused the save: " + problem;
        return false;
    }
    lastError_.clear();
    return true;
}

std::string SyncedBackend::LastError() const { return lastError_; }

}  // namespace engine
