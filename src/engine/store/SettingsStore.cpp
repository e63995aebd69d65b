// Settings store: the in-memory map, dirty tracking and the write-behind pace.
#include "engine/store/SettingsStore.h"

#include "engine/store/SqliteBackend.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Bitwise for floats, so rewriting a NaN or flipping the sign of zero counts
// as a change while rewriting the same value does not.
bool SameValue(const SettingsValue& a, const SettingsValue& b) {
    // An int 1 and a float 1.0 differ by type, so changing a key's type counts as a change. The
    // check also lets the std::get below rely on both sides holding the same alternative.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    for (auto& [key, value] : backend_->Load()) {
        entries_.insert_or_assign(std::move(key), Entry{std::move(value), false});
    }
}

// Load runs on the caller's thread, before the writer thread exists. Once the backend is moved
// into the writer, backend_ stays null and changes go through writer_ instead.
SettingsStore::SettingsStore(Threaded threaded) {
    if (threaded.backend) {
        for (auto& [key, value] : threaded.backend->Load())
            entries_.insert_or_assign(std::move(key), Entry{std::move(value), false});
    } else {
        // The file gets exactly this state once it can be written again.
        for (auto& [key, value] : threaded.entries) entries_.insert_or_assign(std::move(key), Entry{std::move(value), true});
        // Walks the map and not the input, whose keys have been moved from; a key given twice is
        // queued once.
        for (const auto& [key, entry] : entries_) dirtyKeys_.push_back(key);
        // The clear is applied ahead of the writes, so rows absent from entries_ do not survive.
        // It also makes the first hand-over non-empty even with no entries, which is what gets the
        // writer thread to try reopening the file.
        clearAll_ = true;
        startProblem_ = std::move(threaded.problem);
    }
    writer_ = std::make_unique<SettingsWriter>(std::move(threaded.backend), std::move(threaded.reopen));
}

SettingsStore::~SettingsStore() {
    if (writer_) {
        // Must come before the reset: the writer's destructor flushes what it was handed and
        // cannot see changes still in this store.
        if (IsDirty()) SubmitPending();
        writer_.reset();  // its last durable write, then the thread ends
    } else if (IsDirty()) {
        WritePending(true);
    }
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path) {
    Threaded threaded;
    threaded.backend = SqliteBackend::Open(path);
    if (!threaded.backend) {
        // The file cannot be written: play on from the newest readable copy,
        // and keep trying to open it.
        std::string source;
        if (auto entries = SqliteBackend::ReadBest(path, source)) threaded.entries = std::move(*entries);
        // The lambda copies the path because it runs later, on the writer thread. The true keeps
        // an unavailable file from being logged again at each retry.
        threaded.reopen = [path] { return SqliteBackend::Open(path, true); };
        threaded.problem = "the settings file cannot be opened for writing";
    }
    return std::make_unique<SettingsStore>(std::move(threaded));
}

std::optional<std::string> SettingsStore::SaveProblem() const {
    if (writer_) {
        if (writer_->Failing()) return writer_->Problem();
        if (!lastFlushOk_) return std::string("the last save did not finish");
        return std::nullopt;
    }
    if (!lastFlushOk_) return std::string("the last save did not finish");
    return std::nullopt;
}

SettingsStore::Entry* SettingsStore::Find(std::string_view key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// The flag keeps a key that changes many times between writes from being queued again each time. A
// memory-only store returns early, so its list does not grow.
void SettingsStore::MarkDirty(std::string_view key, Entry& entry) {
    if (!IsPersistent() || entry.dirty) return;
    entry.dirty = true;
    dirtyKeys_.emplace_back(key);
}

// Writing an equal value causes no disk work. A key deleted earlier and set again stays in
// deletedKeys_; the write step finds it back in entries_ and drops the delete.
void SettingsStore::Set(std::string_view key, Value value) {
    if (Entry* entry = Find(key)) {
        if (SameValue(entry->value, value)) return;
        entry->value = std::move(value);
        MarkDirty(key, *entry);
        return;
    }
    auto [it, inserted] = entries_.emplace(std::string(key), Entry{std::move(value), false});
    MarkDirty(it->first, it->second);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    // The common case, a key that exists, assigns in place without building a Value.
    if (Entry* entry = Find(key)) {
        if (const int32_t* old = std::get_if<int32_t>(&entry->value); old && *old == value) return;
        entry->value = value;
        MarkDirty(key, *entry);
        return;
    }
    Set(key, Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // std::string's constructor from a string_view is explicit, so the variant has to be told
    // which alternative to build.
    Set(key, Value(std::in_place_type<std::string>, value));
}

std::optional<int32_t> SettingsStore::GetInt(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return std::nullopt;
    if (const int32_t* v = std::get_if<int32_t>(&entry->value)) return *v;
    return std::nullopt;
}

std::optional<float> SettingsStore::GetFloat(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return std::nullopt;
    if (const float* v = std::get_if<float>(&entry->value)) return *v;
    return std::nullopt;
}

std::optional<std::string> SettingsStore::GetString(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&entry->value)) return *v;
    return std::nullopt;
}

std::optional<SettingsStore::Value> SettingsStore::Get(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) return std::nullopt;
    return entry->value;
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// The key is copied into deletedKeys_ before the erase destroys it. A copy left in dirtyKeys_
// needs no removal, as the write step skips keys that are no longer in entries_.
void SettingsStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (IsPersistent()) deletedKeys_.emplace(it->first);
    entries_.erase(it);
}

// A clear covers the deletes and writes queued so far, so those are dropped; values set afterwards
// queue up again and are applied after the clear.
void SettingsStore::DeleteAll() {
    entries_.clear();
    dirtyKeys_.clear();
    deletedKeys_.clear();
    clearAll_ = IsPersistent();
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::Entries() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Handed-over changes leave the store's own lists at once, so the writer is asked too: the store
// stays dirty until the write succeeds.
bool SettingsStore::IsDirty() const {
    return clearAll_ || !dirtyKeys_.empty() || !deletedKeys_.empty() || (writer_ && writer_->Pending());
}

bool SettingsStore::WaitWritten(double timeoutSeconds) {
    return !writer_ || writer_->WaitWritten(timeoutSeconds);
}

// Moves the pending state to the writer and forgets it here, since the writer keeps and retries
// what fails. Example: set a, delete a, set a leaves dirtyKeys_ as a, a and deletedKeys_ as a. The
// delete is dropped because a exists, the first a is written and clears the flag, and the second
// is skipped: one write with the final value.
void SettingsStore::SubmitPending() {
    SettingsWriter::Changes changes;
    changes.clearAll = clearAll_;
    changes.deletes.reserve(deletedKeys_.size());
    for (const std::string& key : deletedKeys_)
        if (!entries_.contains(key)) changes.deletes.push_back(key);
    changes.writes.reserve(dirtyKeys_.size());
    for (std::string& key : dirtyKeys_) {
        auto it = entries_.find(key);
        if (it == entries_.end() || !it->second.dirty) continue;
        it->second.dirty = false;
        // The queued copy of the key goes over as it is, not copied again.
        changes.writes.emplace_back(std::move(key), it->second.value);
    }
    dirtyKeys_.clear();
    deletedKeys_.clear();
    clearAll_ = false;
    if (changes.clearAll || !changes.deletes.empty() || !changes.writes.empty()) writer_->Submit(std::move(changes));
}

void SettingsStore::Tick(double realDeltaSeconds) {
    if (!IsPersistent()) return;
    if (!(realDeltaSeconds > 0.0)) realDeltaSeconds = 0.0;
    // Idle time counts as well, so a change after a quiet second is written by the next Tick. With
    // 0.7 accumulated, a step of 0.5 is capped to 1.0 and the write is due.
    sinceWrite_ = std::min(sinceWrite_ + realDeltaSeconds, WriteIntervalSeconds);
    if (sinceWrite_ < WriteIntervalSeconds || !IsDirty()) return;
    // A failed write is retried after another interval, not every frame.
    sinceWrite_ = 0.0;
    if (writer_) {
        SubmitPending();
        return;
    }
    WritePending(false);
}

bool SettingsStore::Flush() {
    if (!IsPersistent()) return true;
    sinceWrite_ = 0.0;
    if (writer_) {
        // Submit first: the flush covers what is in the writer's queue when it asks. On failure or
        // timeout the changes stay with the writer.
        SubmitPending();
        lastFlushOk_ = writer_->Flush(FlushTimeoutSeconds);
    } else {
        lastFlushOk_ = WritePending(true);
    }
    return lastFlushOk_;
}

// Used without a writer thread. The batch holds views into entries_ and deletedKeys_, so neither
// may change until Write returns. On failure the pending state is kept, so a later Tick or Flush
// sends the same changes.
bool SettingsStore::WritePending(bool durable) {
    SettingsBatch batch;
    batch.clearAll = clearAll_;
    batch.deletes.reserve(deletedKeys_.size());
    for (const std::string& key : deletedKeys_) {
        // A key set again after its delete is simply overwritten.
        if (!entries_.contains(key)) batch.deletes.push_back(key);
    }
    std::vector<Entry*> written;
    written.reserve(dirtyKeys_.size());
    batch.writes.reserve(dirtyKeys_.size());
    for (const std::string& key : dirtyKeys_) {
        auto it = entries_.find(key);
        if (it == entries_.end() || !it->second.dirty) continue;
        it->second.dirty = false;  // repeated keys are written once
        written.push_back(&it->second);
        batch.writes.emplace_back(it->first, &it->second.value);
    }

    if (!backend_->Write(batch, durable)) {
        // Nothing was applied, so the flags cleared above go back. deletedKeys_ and clearAll_ have
        // not been touched yet and need no restoring.
        for (Entry* entry : written) entry->dirty = true;
        // Keep only the keys still to write, so retries do not grow the list.
        dirtyKeys_.clear();
        for (const auto& [key, value] : batch.writes) dirtyKeys_.emplace_back(key);
        return false;
    }
    dirtyKeys_.clear();
    deletedKeys_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
