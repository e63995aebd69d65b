// What Emscripten's C library declares but does not define, for the calls
// the game's desktop code makes at start-up. A page has no signals to take
// on another stack: asking for one fails as on a system without it, and the
// caller logs that and goes on.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t* /*stack*/, stack_t* /*old*/) {
    errno = ENOSYS;
    return -1;
}
