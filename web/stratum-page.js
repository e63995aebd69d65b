// The page around the game: the download's progress bar until the game's own
// loading scene takes over, pause and save when the page goes away, and
// window.stratum, the page's side of the driver protocol (docs/driver.md).
'use strict';

(() => {
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const text = loading.querySelector('.text');
  const canvas = document.getElementById('canvas');

  const started = performance.now();
  const log = [];  // the game's log lines, for tests and bug reports
  const keep = (line) => { log.push(line); if (log.length > 2000) log.shift(); };

  window.Module = {
    canvas,
    print: (line) => { keep(line); console.log(line); },
    printErr: (line) => { keep(line); console.warn(line); },
    // "Downloading data... (loaded/total)" while stratum.data arrives.
    setStatus: (status) => {
      const m = /\((\d+)\/(\d+)\)/.exec(status || '');
      if (m) fill.style.width = `${(100 * Number(m[1])) / Math.max(1, Number(m[2]))}%`;
    },
    onRuntimeInitialized: () => {
      fill.style.width = '100%';
      window.stratum.runtimeMs = performance.now() - started;
    },
    postRun: [() => { loading.style.display = 'none'; }],
    onAbort: (what) => {
      loading.style.display = '';
      loading.classList.add('failed');
      text.textContent = 'The game stopped: ' + what;
    },
  };

  window.stratum = {
    log,
    runtimeMs: null,
    // One request line in, one reply line out, as `stratum drive` answers.
    drive(line) {
      if (!window.Module.calledRun) return JSON.stringify({ ok: false, error: 'the game has not started' });
      return window.Module.ccall('stratum_drive', 'string', ['string'], [String(line)]);
    },
    // Resolves once every save so far is kept in the browser's IndexedDB.
    saved() { return window.Module.stratumStorage.saved(); },
  };

  // A page that goes away without being hidden first still pauses (and saves).
  window.addEventListener('pagehide', () => { if (window.Module.calledRun) window.Module._stratum_pause(1); });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && window.Module.calledRun) window.Module._stratum_pause(0);
  });
})();
