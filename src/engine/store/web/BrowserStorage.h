// Where the browser build keeps its files: a folder on Emscripten's
// IndexedDB file system. The page mounts it and reads it back from
// IndexedDB before main() runs (stratum-pre.js); SQLite then works on the
// in-memory copy, and every save is written back to IndexedDB, which is
// asynchronous: Persist starts a write-back, and the page learns when
// IndexedDB has confirmed it (`window.stratum.saved()` resolves). Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class BrowserStorage {
public:
    // The mounted folder, "/data".
    static std::string Folder();
    // Whether the folder is on IndexedDB and was read back from it; false
    // when the browser refused (a private window may): files then last
    // only as long as the page.
    static bool Mounted();

    // Starts writing the folder back to IndexedDB. A call made while a
    // write-back runs is folded into one more after it, so the last
    // change always reaches IndexedDB.
    static void Persist();
    // Write-backs asked for, and the last one IndexedDB confirmed.
    static uint64_t Asked();
    static uint64_t Persisted();
    // Why the last write-back failed; empty when it succeeded.
    static std::string Problem();
};

}  // namespace engine
