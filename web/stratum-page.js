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
  // The game's log lines, for tests and bug reports, and when each came
  // (milliseconds since the page's navigation began).
  const log = [], logTimes = [];
  const keep = (line) => {
    log.push(line);
    logTimes.push(performance.now());
    if (log.length > 2000) { log.shift(); logTimes.shift(); }
  };

  // One game per browser: a second tab says so instead of playing over the
  // first one's saves (as a second desktop game is told). The lock is held
  // for the life of the page.
  const holdLock = () => new Promise((resolve) => {
    if (!navigator.locks) { resolve(true); return; }
    navigator.locks.request('stratum-game', { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    });
  });

  // The page's safe area (notches, rounded corners, the home bar), in CSS
  // pixels, as env(safe-area-inset-*) gives it.
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;inset:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);
  const readSafeArea = () => {
    const style = getComputedStyle(safeProbe);
    window.stratum.safeArea = ['Top', 'Right', 'Bottom', 'Left'].map((side) => parseFloat(style['padding' + side]) || 0);
  };
  window.addEventListener('resize', readSafeArea);

  // The canvas's minimum for the window's shape comes from the game, which
  // asks for the window's size once it starts and is told of every resize.
  // This listener is added before SDL's, which reads the canvas's size from
  // its style, so SDL always finds the canvas at its held size.
  let fitting = false;
  const fitCanvas = () => {
    fitting = true;
    const ratio = window.devicePixelRatio || 1;
    window.Module._stratum_viewport(Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio));
  };
  // Width x height drawable pixels, 0 x 0 to fill the window. Rounded up to
  // whole CSS pixels, so the drawable is never a pixel short.
  const holdCanvas = (width, height) => {
    const ratio = window.devicePixelRatio || 1;
    document.documentElement.classList.toggle('held', width > 0);
    canvas.style.minWidth = width > 0 ? `${Math.ceil(width / ratio)}px` : '';
    canvas.style.minHeight = height > 0 ? `${Math.ceil(height / ratio)}px` : '';
  };
  window.addEventListener('resize', () => { if (fitting) fitCanvas(); });
  // While the canvas is held the wheel scrolls the page, not the game's view
  // (the arrow keys still move that): seen here first, it never reaches the
  // canvas, whose listener would keep the page from scrolling.
  window.addEventListener('wheel', (event) => {
    if (document.documentElement.classList.contains('held')) event.stopPropagation();
  }, { capture: true, passive: true });

  window.Module = {
    canvas,
    preRun: [() => {
      window.Module.addRunDependency('stratum-lock');
      holdLock().then((mine) => {
        if (mine) { window.Module.removeRunDependency('stratum-lock'); return; }
        text.textContent = 'Stratum is already open in another tab or window of this browser.';
        fill.parentElement.style.display = 'none';
      });
    }],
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
    logTimes,
    safeArea: [0, 0, 0, 0],  // top, right, bottom, left, CSS pixels
    runtimeMs: null,
    // One request line in, one reply line out, as `stratum drive` answers.
    drive(line) {
      if (!window.Module.calledRun) return JSON.stringify({ ok: false, error: 'the game has not started' });
      return window.Module.ccall('stratum_drive', 'string', ['string'], [String(line)]);
    },
    // Resolves once every save so far is kept in the browser's IndexedDB.
    saved() { return window.Module.stratumStorage.saved(); },
    fitCanvas,
    holdCanvas,
  };

  readSafeArea();

  // The files are kept for playing offline after the first visit.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy:', error.message));
  }

  // A hidden tab gets no more frames, so it pauses (and saves) at once, not
  // at the frame that would have read the browser's event.
  document.addEventListener('visibilitychange', () => {
    if (window.Module.calledRun) window.Module._stratum_pause(document.visibilityState === 'hidden' ? 1 : 0);
  });
  // A page that goes away without being hidden first still pauses (and saves).
  window.addEventListener('pagehide', () => { if (window.Module.calledRun) window.Module._stratum_pause(1); });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && window.Module.calledRun) window.Module._stratum_pause(0);
  });
})();
