/* The web build's <execinfo.h>, which Emscripten's C library lacks. A page
   has no fatal signals (a WebAssembly trap stops the program and goes to the
   browser's console) and no way to walk its own stack from C, so the stack
   reads as empty and nothing is printed. */
#pragma once

static inline int backtrace(void** frames, int size) {
    (void)frames;
    (void)size;
    return 0;
}

static inline void backtrace_symbols_fd(void* const* frames, int size, int fd) {
    (void)frames;
    (void)size;
    (void)fd;
}
