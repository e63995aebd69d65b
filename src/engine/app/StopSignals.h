// SIGTERM, SIGINT and SIGHUP as a polite request to stop: the handler only
// records the signal and wakes a blocked reader, and the frame loops (window,
// driver, simulator) see it between frames, quit through the Application and
// so save synced before the process exits 0.
#pragma once

namespace engine {

class StopSignals {
public:
    // Installs the handlers (once; later calls do nothing). Without
    // SA_RESTART, so a blocking read returns early too.
    static void Install();
    // Whether one of the signals has arrived since Install or Clear.
    static bool Raised();
    // The signal that arrived, 0 for none.
    static int Signal();
    // Readable once a signal has arrived: poll it beside a blocking input.
    // -1 before Install.
    static int WakeFd();
    // Forgets an arrived signal (tests raise them on purpose).
    static void Clear();
};

}  // namespace engine
