// Runs inside stratum.js before the game starts: the data folder /data on
// IndexedDB, read back before main() runs, and the write-backs that the
// game's saves ask for (src/engine/store/web/BrowserStorage).
Module.stratumStorage = {
  mounted: false,
  asked: 0,       // write-backs asked for
  persisted: 0,   // the last one IndexedDB confirmed
  problem: '',    // why the last one failed, '' when it did not
  busy: false,
  again: false,
  waiters: [],

  persist() {
    this.asked += 1;
    if (this.busy) { this.again = true; return; }
    this.run();
  },

  run() {
    const target = this.asked;
    if (!this.mounted) {
      this.problem = 'the browser keeps no storage for this page';
      this.settle();
      return;
    }
    this.busy = true;
    FS.syncfs(false, (error) => {
      this.busy = false;
      if (error) {
        this.problem = String(error && error.message || error);
      } else {
        this.problem = '';
        this.persisted = target;
      }
      if (this.again) { this.again = false; this.run(); return; }
      this.settle();
    });
  },

  // Resolves once every save asked for so far is on IndexedDB; rejects
  // with the reason when the browser refused it.
  saved() {
    if (this.persisted >= this.asked && !this.busy) return Promise.resolve(this.persisted);
    return new Promise((resolve, reject) => this.waiters.push({ target: this.asked, resolve, reject }));
  },

  settle() {
    const waiting = this.waiters;
    this.waiters = [];
    for (const w of waiting) {
      if (this.persisted >= w.target) w.resolve(this.persisted);
      else if (this.problem && !this.busy) w.reject(new Error(this.problem));
      else this.waiters.push(w);
    }
  },
};

Module.preRun = [].concat(Module.preRun || [], () => {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (error) {
    Module.stratumStorage.problem = String(error);
    return;
  }
  addRunDependency('stratum-data');
  FS.syncfs(true, (error) => {
    if (error) Module.stratumStorage.problem = String(error && error.message || error);
    else Module.stratumStorage.mounted = true;
    removeRunDependency('stratum-data');
  });
});

// Browsers start a page's sound suspended until the player first touches,
// clicks or presses a key; SDL's audio asks for this helper, which this
// Emscripten lacks, to resume its context then.
function autoResumeAudioContext(context) {
  const events = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
  const resume = () => {
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'suspended') events.forEach((e) => document.removeEventListener(e, resume, true));
  };
  events.forEach((e) => document.addEventListener(e, resume, true));
}
