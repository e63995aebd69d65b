#!/usr/bin/env node
// The web build's figures (docs/web.md): download size, first frame after
// the page loads, frame time at 540x960 with 20 diggers on SwiftShader, and
// the in-page driver playing ten game minutes against the native `sim`.
// Medians of several runs. Usage: node bench/web/figures.js [--runs N]
//   [--save SETTINGS.DB] (a save with 20 workers, e.g. from
//   `stratum sim --bot --seconds 14400 --seed 1 --data-dir DIR`)
//   [--native EXE] (a release build for the sim comparison).
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('../../tests/web/support');

const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const runs = Number(option('--runs', 5));
const save = option('--save', null);
const native = option('--native', path.join(h.root, 'build/release/apps/stratum'));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mainScreen = () => {
  const r = JSON.parse(window.stratum.drive('{"op":"state"}'));
  return r.ok && r.state.ui && r.state.ui.screen === 'MainScreen';
};

function sizes() {
  let raw = 0, gzip = 0;
  for (const name of ['stratum.wasm', 'stratum.data', 'stratum.js']) {
    const bytes = fs.readFileSync(path.join(h.webDir, name));
    const packed = zlib.gzipSync(bytes).length;
    raw += bytes.length;
    gzip += packed;
    console.log(`${name}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
  }
  console.log(`download: ${(raw / 1e6).toFixed(2)} MB, gzip ${(gzip / 1e6).toFixed(2)} MB`);
}

// Milliseconds from the navigation's start to the line matching `pattern`.
async function markOf(page, pattern) {
  return page.evaluate((source) => {
    const re = new RegExp(source);
    const i = window.stratum.log.findIndex((l) => re.test(l));
    return i < 0 ? null : window.stratum.logTimes[i];
  }, pattern.source);
}

async function startUp(site) {
  const first = [], main = [];
  for (let i = 0; i < runs; ++i) {
    const { browser } = await h.launch();
    const { page } = await h.openGame(browser, site.url);
    first.push(await markOf(page, /first frame of the loading scene/));
    main.push(await markOf(page, /the main screen drawn/));
    await browser.close();
  }
  console.log(`first frame (loading scene) after navigation: median ${median(first).toFixed(0)} ms of ${first.map((x) => x.toFixed(0)).join(', ')}`);
  console.log(`main screen drawn after navigation: median ${median(main).toFixed(0)} ms of ${main.map((x) => x.toFixed(0)).join(', ')}`);
}

// The browser's frame interval and the game's own time per frame.
async function frameTime(page, label) {
  const interval = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 301) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  const gaps = interval.slice(1).map((t, i) => t - interval[i]);
  // The browser's clock is coarse (0.1 ms): a batch of single-frame steps, timed whole.
  const own = await page.evaluate(() => {
    const costs = [];
    for (let batch = 0; batch < 5; ++batch) {
      const t = performance.now();
      for (let i = 0; i < 60; ++i) window.stratum.drive('{"op":"step","frames":1}');
      costs.push((performance.now() - t) / 60);
    }
    return costs;
  });
  console.log(`${label}: browser frame interval median ${median(gaps).toFixed(2)} ms; ` +
              `one game frame's logic (driver step, not drawn) median ${median(own).toFixed(3)} ms`);
}

async function twentyDiggers(site) {
  if (!save) { console.log('frame time with 20 diggers: skipped (no --save)'); return; }
  const { browser, profile } = await h.launch();
  let { page } = await h.openGame(browser, site.url);
  await frameTime(page, 'fresh game, no digger');
  // The save goes into the page's IndexedDB folder, then the game starts on
  // it; the page's SQLite has no WAL, so a desktop save is turned into a
  // rollback-journal file first (its WAL folded in).
  const copy = path.join(profile, 'settings.db');
  fs.copyFileSync(save, copy);
  if (fs.existsSync(`${save}-wal`)) fs.copyFileSync(`${save}-wal`, `${copy}-wal`);
  execFileSync('python3', ['-c', 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute("PRAGMA journal_mode=DELETE"); c.close()', copy]);
  const bytes = [...fs.readFileSync(copy)];
  await page.evaluate(async (data) => {
    window.Module._stratum_pause(1);
    await window.stratum.saved();
    window.Module.FS.writeFile('/data/settings.db', new Uint8Array(data));
    await new Promise((resolve, reject) => window.Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
  }, bytes);
  await page.reload();
  await h.waitFor(page, mainScreen, 60000, 'the main screen on the save');
  await h.sleep(2000);
  const state = JSON.parse(await page.evaluate(() => window.stratum.drive('{"op":"state"}'))).state;
  await frameTime(page, `${state.diggers.spawned} diggers in ${state.level.name}`);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Ten game minutes played as the bot plays (a touch every 0.2 s, taps on
// the pit in 5-second bursts, the cheapest purchase tried once a second).
async function driverSpeed(site) {
  const { browser } = await h.launch();
  const { page } = await h.openGame(browser, site.url);
  const wall = await page.evaluate(() => {
    const ask = (r) => JSON.parse(window.stratum.drive(JSON.stringify(r)));
    const start = performance.now();
    for (let turn = 0; turn < 3000; ++turn) {
      if (turn % 5 === 0) {
        // The cheapest of workers, profit and speed that the money buys.
        const s = ask({ op: 'state' }).state;
        const money = s.money.mainPart * 10 ** s.money.powerPart;
        const buttons = { workers: 'buttonWorker', profit: 'buttonProfit', speed: 'buttonSpeed' };
        const cost = (t) => (typeof t.cost === 'number' ? t.cost : t.cost.mainPart * 10 ** t.cost.powerPart);
        const buy = Object.keys(buttons).filter((k) => !s.upgrades[k].atCap && cost(s.upgrades[k]) <= money)
          .sort((a, b) => cost(s.upgrades[a]) - cost(s.upgrades[b]))[0];
        if (buy) {
          ask({ op: 'click', path: `UI/Screens/MainScreen/${buttons[buy]}` });
          ask({ op: 'step', frames: 11 });
          continue;
        }
      }
      if (Math.floor(turn / 25) % 2 === 0) { ask({ op: 'tap' }); ask({ op: 'step', frames: 11 }); }
      else ask({ op: 'step', frames: 12 });
    }
    const end = ask({ op: 'state' }).state;
    return { seconds: (performance.now() - start) / 1000, game: end.time.game, workers: end.upgrades.workers.level,
             money: end.money.text, blocksLeft: end.level.blocksLeft };
  });
  console.log(`in-page driver: ${wall.game.toFixed(0)} game seconds in ${wall.seconds.toFixed(2)} s ` +
              `(then ${wall.workers} workers, money ${wall.money}, ${wall.blocksLeft} blocks left)`);
  if (fs.existsSync(native)) {
    const report = execFileSync(native, ['sim', '--bot', '--seconds', '600', '--seed', '1'], { encoding: 'utf8' });
    const line = report.split('\n').find((l) => /^wall/.test(l));
    const nativeSeconds = parseFloat((/([\d.]+) s/.exec(line || '') || [])[1]);
    console.log(`native sim --bot: ${line ? line.trim() : 'no wall time line'}; ratio ${(wall.seconds / nativeSeconds).toFixed(1)}x`);
  } else {
    console.log(`native sim: skipped (no ${native})`);
  }
  await browser.close();
}

(async () => {
  sizes();
  const site = await h.serve(h.webDir);
  try {
    await startUp(site);
    await twentyDiggers(site);
    await driverSpeed(site);
  } finally {
    await site.close();
  }
})().catch((error) => { console.error(error); process.exit(1); });
