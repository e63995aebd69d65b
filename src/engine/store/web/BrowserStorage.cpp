/*
 * Bridges C++ to the storage object on the page: each query reads its current JavaScript state, so
 * nothing is cached on this side. Persist only starts the work; its outcome shows up later through
 * the counters and the problem text.
 */
#include "engine/store/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

// The state lives on the page (Module.stratumStorage, made by stratum-pre.js),
// where the write-backs' callbacks land.
EM_JS(int, stratum_storage_mounted, (), { return Module.stratumStorage.mounted ? 1 : 0; });
EM_JS(void, stratum_storage_persist, (), { Module.stratumStorage.persist(); });
EM_JS(double, stratum_storage_asked, (), { return Module.stratumStorage.asked; });
EM_JS(double, stratum_storage_persisted, (), { return Module.stratumStorage.persisted; });
// Returns a malloc'd copy that the caller must free. The extra byte holds the terminator, so no
// problem yields a one-byte empty string, not null.
EM_JS(char*, stratum_storage_problem, (), {
    const problem = Module.stratumStorage.problem || "";
    const size = lengthBytesUTF8(problem) + 1;
    const text = _malloc(size);
    stringToUTF8(problem, text, size);
    return text;
});

namespace engine {

std::string BrowserStorage::Folder() { return "/data"; }

bool BrowserStorage::Mounted() { return stratum_storage_mounted() != 0; }

void BrowserStorage::Persist() { stratum_storage_persist(); }

uint64_t BrowserStorage::Asked() { return static_cast<uint64_t>(stratum_storage_asked()); }

uint64_t BrowserStorage::Persisted() { return static_cast<uint64_t>(stratum_storage_persisted()); }

std::string BrowserStorage::Problem() {
    char* text = stratum_storage_problem();
    // Copied before the free, since the buffer belongs to this call.
    std::string problem(text);
    std::free(text);
    return problem;
}

}  // namespace engine
