// Stop signals: an atomic flag and a self-pipe, both safe in a handler.
#include "engine/app/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::atomic<int> arrived{0};
// Read end, then write end; -1 in both while there is no pipe.
int pipeFds[2] = {-1, -1};
std::atomic<bool> installed{false};

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

extern "C" void OnStopSignal(int signal) {
    // The write below may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    // The latest signal wins: SIGINT followed by SIGTERM reports SIGTERM.
    arrived.store(signal, std::memory_order_relaxed);
    if (pipeFds[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader; nothing to do if this fails.
        [[maybe_unused]] const ssize_t written = write(pipeFds[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void StopSignals::Install() {
    if (installed.exchange(true)) return;
    // Made before the handlers are installed, so they find the descriptors settled. Non-blocking,
    // so a full pipe cannot hang the handler and an empty one ends the loop in Clear. If it fails,
    // the flag alone still works.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignals::Raised() { return arrived.load(std::memory_order_relaxed) != 0; }

int StopSignals::Signal() { return arrived.load(std::memory_order_relaxed); }

int StopSignals::WakeFd() { return pipeFds[0]; }

void StopSignals::Clear() {
    arrived.store(0, std::memory_order_relaxed);
    if (pipeFds[0] < 0) return;
    char drain[64];
    while (read(pipeFds[0], drain, sizeof drain) > 0) {
    }
}

}  // namespace engine
