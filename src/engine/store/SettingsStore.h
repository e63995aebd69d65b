// The game-facing settings store: int, float and string values under string
// keys. Reads and writes work on an in-memory map; a backend, when there is
// one, receives the changes write-behind (at most once per WriteIntervalSeconds
// of real time, from Tick) and at once, fully synced, from Flush. With a
// writer thread (the game's file store) Tick only hands the changes over and
// Flush waits for the disk at most FlushTimeoutSeconds. Main thread only.
#pragma once

#include "engine/store/SettingsBackend.h"
#include "engine/store/SettingsWriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class SettingsStore {
public:
    using Value = SettingsValue;

    // Real seconds between two write-behind transactions.
    static constexpr double WriteIntervalSeconds = 1.0;
    // The longest a synced flush waits for the writer thread, real seconds.
    static constexpr double FlushTimeoutSeconds = 2.0;

    // Memory only: nothing is persisted, IsDirty() stays false.
    SettingsStore();
    // Loads every entry from `backend`, which the store then owns.
    explicit SettingsStore(std::unique_ptr<SettingsBackend> backend);
    // Loads from `backend`, then hands it to a writer thread. Without a
    // backend, starts from `entries` (what could still be read), keeps every
    // key pending and lets the thread `reopen` the file until it can write.
    struct Threaded {
        std::unique_ptr<SettingsBackend> backend;
        std::vector<std::pair<std::string, Value>> entries;
        SettingsWriter::Reopen reopen;
        // Why there is no backend, for SaveProblem.
        std::string problem;
    };
    explicit SettingsStore(Threaded threaded);
    // Writes whatever is still pending, fully synced.
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A store backed by the SQLite file at `path`, recovered from a backup if
    // the file is damaged. Never null: when the file can be neither used nor
    // safely replaced, the error is logged and the store runs memory only
    // (IsPersistent() is false).
    static std::unique_ptr<SettingsStore> OpenFile(const std::string& path);

    // Writes replace any earlier value of the key, whatever its type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, Value value);

    // Each typed read returns nullopt when the key is absent or holds another
    // type (an int key is not read as a float, nor the reverse). Floats come
    // back bit for bit, NaN payloads and -0 included.
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<Value> Get(std::string_view key) const;

    // True for a key of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every entry, sorted by key (byte order).
    std::vector<std::pair<std::string, Value>> Entries() const;
    std::size_t Count() const { return entries_.size(); }

    // Once per frame with the frame's real (unscaled, uncapped) elapsed
    // seconds. Writes the changed and deleted keys in one transaction once
    // WriteIntervalSeconds have passed since the last write. Negative or NaN
    // times count as zero.
    void Tick(double realDeltaSeconds);
    // Writes everything pending now and waits until it (and every earlier
    // write) is on stable storage. For pause and quit. Returns false when
    // the write failed; the changes then stay pending and are retried.
    bool Flush();

    // With a writer thread: waits until what Tick or Flush handed over is
    // written, or an attempt failed, at most `timeoutSeconds`. For tests and
    // tools; the game never waits outside Flush.
    bool WaitWritten(double timeoutSeconds = 5.0);

    // Changes not yet handed to the backend successfully.
    bool IsDirty() const;
    bool IsPersistent() const { return backend_ != nullptr || writer_ != nullptr; }
    // Whether the last Flush reached stable storage (true before any).
    bool LastFlushSucceeded() const { return lastFlushOk_; }
    // Why progress is not reaching the disk now, or nullopt while it is (and
    // for a store kept in memory on purpose). For the log, the driver and
    // the on-screen notice.
    std::optional<std::string> SaveProblem() const;

private:
    struct Entry {
        Value value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;
    Entry& Upsert(std::string_view key);
    void MarkDirty(std::string_view key, Entry& entry);
    bool WritePending(bool durable);

    // Hands the pending changes, copied, to the writer thread.
    void SubmitPending();

    std::unique_ptr<SettingsBackend> backend_;
    std::unique_ptr<SettingsWriter> writer_;
    std::string startProblem_;
    bool lastFlushOk_ = true;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
    // Keys whose entry turned dirty since the last write, in first-change
    // order; may hold keys since deleted or repeated, the dirty flag decides.
    std::vector<std::string> dirtyKeys_;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> deletedKeys_;
    bool clearAll_ = false;
    // Real seconds since the last write, capped at the interval.
    double sinceWrite_ = 0.0;
};

}  // namespace engine
