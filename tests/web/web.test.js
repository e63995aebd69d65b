// make web-test: the web build (build/web) in Debian's headless Chromium on
// SwiftShader's WebGL 2, served from 127.0.0.1. Each test opens the page as a
// player's browser would and plays it by touch, through the same driver
// protocol as `stratum drive` for what it reads back.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const h = require('./support');

let site;
before(async () => {
  assert.ok(fs.existsSync(path.join(h.webDir, 'stratum.wasm')), 'build/web is missing: run make web');
  site = await h.serve(h.webDir);
});
after(async () => { if (site) await site.close(); });

// An amount as the driver reports it (mantissa and power of ten), as a number.
const money = (state) => state.money.mainPart * 10 ** state.money.powerPart;

// Touches the canvas at its pixel (x, y) as a finger does: press and
// release, dispatched to the page as touch events where the canvas shows
// that pixel (the page may be scrolled).
async function touch(page, x, y) {
  const [scale, left, top] = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [window.devicePixelRatio, r.left, r.top];
  });
  await page.touchscreen.tap(left + x / scale, top + y / scale);
}

// The widget `name` as the driver lists it, once it can be touched (a screen
// fading in cannot be yet).
async function clickable(page, name) {
  const end = Date.now() + 10000;
  let names = '';
  while (Date.now() < end) {
    const list = await h.drive(page, { op: 'list' });
    assert.ok(list.ok, JSON.stringify(list));
    names = list.clickable.map((w) => w.name).join(', ');
    const widget = list.clickable.find((w) => w.name === name);
    if (widget && widget.interactable && Number.isFinite(widget.x) && Number.isFinite(widget.y)) return widget;
    await h.sleep(100);
  }
  throw new Error(`${name} is not on screen to touch: ${names}`);
}

const state = async (page) => (await h.drive(page, { op: 'state' })).state;

// Waits, in real time, until `check(state)` holds.
async function until(page, check, ms, what) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (check(last)) return last;
    await h.sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 400)}`);
}

describe('the page', () => {
  test('loads, shows the loading bar, then draws the main screen like the desktop', async () => {
    const { browser } = await h.launch();
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.setViewport({ width: 540, height: 960, hasTouch: true });
      // The page's bar while the data downloads, the game's own after.
      const widths = [];
      page.on('console', () => {});
      await page.exposeFunction('noteBar', (w) => widths.push(w));
      await page.evaluateOnNewDocument(() => {
        const watch = () => {
          const fill = document.querySelector('#loading .fill');
          if (fill) new MutationObserver(() => window.noteBar(fill.style.width)).observe(fill, { attributes: true });
          else requestAnimationFrame(watch);
        };
        document.addEventListener('DOMContentLoaded', watch);
      });
      await page.goto(site.url);
      await h.waitFor(page, () => {
        const r = JSON.parse(window.stratum.drive('{"op":"state"}'));
        return r.ok && r.state.ui && r.state.ui.screen === 'MainScreen';
      }, 60000, 'the main screen');
      assert.ok(widths.includes('100%'), `the download bar never filled: ${widths.join(' ')}`);
      const log = await h.pageLog(page);
      assert.ok(log.some((l) => /first frame of the loading scene/.test(l)), 'no loading scene was drawn');
      assert.ok(log.some((l) => /the main screen drawn/.test(l)), 'the main screen was never drawn');
      assert.ok(!log.some((l) => /\[(error|critical)\]/.test(l) && !/Test exception please ignore/.test(l)),
                log.filter((l) => /\[error\]/.test(l)).join('\n'));
      // 120 frames into the game scene, as the desktop's screenshot.
      await h.drive(page, { op: 'step', frames: 120 });
      const shot = await h.screenshot(page, 'main-540x960.png');
      const web = h.readPng(shot);
      assert.equal(web.width, 540);
      // Not a blank or single-colour canvas: the scene and the UI are drawn.
      const cells = h.cells(web, 9, 16);
      const spread = Math.max(...cells.map((c) => c[0])) - Math.min(...cells.map((c) => c[0]));
      assert.ok(spread > 100, `the picture is nearly flat (red spread ${spread})`);
      assert.deepEqual(errors, [], 'the page threw');
      const desktop = desktopScreenshot();
      if (desktop) {
        const alike = h.likeness(web, h.readPng(desktop));
        assert.ok(alike >= 0.8, `only ${(alike * 100).toFixed(0)}% of the picture matches the desktop's`);
      }
    } finally {
      await browser.close();
    }
  });
});

// The desktop game's picture of the same screen at 540x960, from the build
// `make test` made; null (the comparison skipped, and said) without one.
function desktopScreenshot() {
  const exe = ['build/dev/apps/stratum', 'build/release/apps/stratum'].map((p) => path.join(h.root, p))
    .find((p) => fs.existsSync(p));
  if (!exe) {
    console.log('# no desktop build: the picture is not compared with the desktop\'s');
    return null;
  }
  fs.mkdirSync(h.outDir, { recursive: true });
  const file = path.join(h.outDir, 'desktop-540x960.png');
  execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1200x2000x24 -noreset', exe, '--ephemeral', '--screenshot', file,
                            '--frames', '120', '--size', '540x960'], { stdio: 'ignore', timeout: 120000 });
  return file;
}

describe('play by touch', () => {
  test('a touch on Workers buys a digger, touches on the pit dig, and a reload keeps it all', async () => {
    const { browser, profile } = await h.launch();
    let page;
    try {
      let errors;
      ({ page, errors } = await h.openGame(browser, site.url));
      const start = await state(page);
      const workers = await clickable(page, 'buttonWorker');
      await touch(page, workers.x, workers.y);
      const bought = await until(page, (s) => s.upgrades.workers.level === start.upgrades.workers.level + 1, 5000,
                                 'the worker bought by touch');
      // One touch, one purchase: no second click from emulated mouse events.
      await h.sleep(500);
      assert.equal((await state(page)).upgrades.workers.level, bought.upgrades.workers.level);
      // The sound runs (the first touch starts it where the browser waits for
      // one; headless Chromium does not), its callback without error.
      assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'running');
      const sounds = await h.drive(page, { op: 'sounds' });
      assert.ok(sounds.ok && sounds.sounds.length > 0, JSON.stringify(sounds));
      assert.deepEqual(errors, [], 'the page threw');
      // Touches on the pit where no widget is: the taps speed the diggers up.
      const free = await h.drive(page, { op: 'list' });
      assert.ok(free.ok);
      const blocksBefore = start.level.blocksLeft;
      for (let i = 0; i < 10; ++i) {
        await touch(page, 270, 560);
        await h.sleep(150);
      }
      const dug = await until(page, (s) => s.level.blocksLeft < blocksBefore && money(s) > money(start), 30000,
                              'blocks dug and money earned');
      // Saved to IndexedDB before the browser goes.
      await page.evaluate(() => window.stratum.saved());
      await h.sleep(1200);
      await page.evaluate(() => window.stratum.saved());
      const kept = await state(page);
      await page.reload();
      await h.waitFor(page, () => {
        const r = JSON.parse(window.stratum.drive('{"op":"state"}'));
        return r.ok && r.state.ui && r.state.ui.screen === 'MainScreen';
      }, 60000, 'the main screen after the reload');
      const back = await state(page);
      assert.equal(back.upgrades.workers.level, kept.upgrades.workers.level);
      assert.ok(money(back) >= money(kept) - 1e-6, `money ${money(back)} after the reload, ${money(kept)} before`);
      assert.ok(back.level.blocksLeft <= kept.level.blocksLeft && back.level.blocksLeft < blocksBefore,
                `blocks left ${back.level.blocksLeft} after the reload, ${dug.level.blocksLeft} before`);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
});

describe('saves', () => {
  test('a browser killed mid-play keeps all but the last second', async () => {
    let { browser, profile } = await h.launch();
    try {
      const { page } = await h.openGame(browser, site.url);
      const workers = await clickable(page, 'buttonWorker');
      await touch(page, workers.x, workers.y);
      await until(page, (s) => s.upgrades.workers.level >= 1 && money(s) > 0, 30000, 'a worker earning money');
      // What the game had a little over a second before the kill.
      const before = await state(page);
      await h.sleep(1500);
      browser.process().kill('SIGKILL');
      await new Promise((resolve) => browser.process().once('exit', resolve));
      ({ browser } = await h.launch(profile));
      const { page: again } = await h.openGame(browser, site.url);
      const back = await state(again);
      assert.equal(back.upgrades.workers.level, before.upgrades.workers.level);
      assert.ok(money(back) >= money(before), `money ${money(back)} after the kill, ${money(before)} 1.5 s before it`);
      assert.ok(back.level.blocksLeft <= before.level.blocksLeft);
    } finally {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
});

describe('screen sizes', () => {
  // Each size shows every widget of the main screen on the canvas. A phone's
  // canvas is the window at its pixel ratio; a window smaller than the
  // game's minimum for its shape (540 x 960 upright, 1280 x 720 wide, in
  // device pixels) keeps the canvas at the minimum and scrolls.
  const sizes = [
    { name: 'phone-portrait', width: 360, height: 640, scale: 1, canvas: [540, 960] },
    { name: 'phone-portrait-hidpi', width: 360, height: 640, scale: 2, canvas: [720, 1280] },
    { name: 'desktop-landscape', width: 1280, height: 720, scale: 1, canvas: [1280, 720] },
  ];
  // A browser each: one game per browser at a time.
  let reference;

  for (const size of sizes) {
    test(`${size.width}x${size.height} at pixel ratio ${size.scale}`, async () => {
      const { browser } = await h.launch();
      try {
        const { page } = await h.openGame(browser, site.url, size);
        const names = await allTouchable(page, ...size.canvas);
        if (!reference) reference = names;
        assert.deepEqual(names, reference, 'another set of widgets than at the first size');
        await h.screenshot(page, `${size.name}-${size.width}x${size.height}.png`);
      } finally {
        await browser.close();
      }
    });
  }

  test('a window under the minimum scrolls to all of the canvas, touches land, and resizes follow the shape', async () => {
    const { browser } = await h.launch();
    try {
      const { page } = await h.openGame(browser, site.url, { width: 360, height: 640, scale: 1 });
      await allTouchable(page, 540, 960);
      // Scrolled to the far corner, the canvas's corner is the window's.
      const corner = await page.evaluate(() => {
        window.scrollTo(1e6, 1e6);
        const r = document.getElementById('canvas').getBoundingClientRect();
        const e = document.scrollingElement;
        return [r.right, r.bottom, e.clientWidth, e.clientHeight, window.scrollX, window.scrollY];
      });
      assert.deepEqual(corner.slice(0, 2), corner.slice(2, 4), `the canvas's far corner is not reached: ${corner}`);
      assert.ok(corner[4] > 0 && corner[5] > 0, `the page did not scroll: ${corner}`);
      // The wheel scrolls the page back up and never reaches the game.
      await page.evaluate(() => {
        window.canvasWheels = 0;
        document.getElementById('canvas').addEventListener('wheel', () => { window.canvasWheels += 1; });
      });
      await page.mouse.move(180, 320);
      await page.mouse.wheel({ deltaY: -200 });
      await h.waitFor(page, () => window.scrollY < 320, 5000, 'the wheel to scroll the page');
      assert.equal(await page.evaluate(() => window.canvasWheels), 0, 'the game saw the wheel too');
      await page.evaluate(() => window.scrollTo(1e6, 1e6));
      await h.screenshot(page, 'under-minimum-360x640-scrolled.png');
      // Workers stands low on the canvas, out of the unscrolled window.
      const start = await state(page);
      const workers = await clickable(page, 'buttonWorker');
      assert.ok(workers.y > 640, `Workers at ${workers.y} is in view unscrolled: the touch proves nothing`);
      await touch(page, workers.x, workers.y);
      await until(page, (s) => s.upgrades.workers.level === start.upgrades.workers.level + 1, 5000,
                  'the worker bought by a touch on the scrolled page');
      // Grown to the minimum, the canvas fills the window and nothing scrolls.
      await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true });
      await h.waitFor(page, () => !document.documentElement.classList.contains('held'), 5000, 'the canvas to fill');
      await allTouchable(page, 540, 960);
      // Shrunk wide, the canvas keeps the wide minimum.
      await page.setViewport({ width: 700, height: 500, deviceScaleFactor: 1, hasTouch: true });
      await h.waitFor(page, () => document.getElementById('canvas').width === 1280, 5000, 'the wide minimum');
      await h.sleep(300);
      await allTouchable(page, 1280, 720);
      await h.screenshot(page, 'under-minimum-700x500.png');
    } finally {
      await browser.close();
    }
  });

  test('turning the phone: the canvas and the UI follow the new size', async () => {
    const { browser } = await h.launch();
    try {
      const { page } = await h.openGame(browser, site.url, { width: 360, height: 640, scale: 2 });
      await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, hasTouch: true });
      await h.waitFor(page, () => document.getElementById('canvas').width === 1280, 5000, 'the canvas to follow');
      await h.sleep(300);
      assert.deepEqual(await allTouchable(page, 1280, 720), reference);
      await h.screenshot(page, 'phone-landscape-640x360.png');
    } finally {
      await browser.close();
    }
  });
});

// The names of the main screen's touchable widgets, each checked to lie in
// the `width` x `height` canvas: the window at the pixel ratio or, where that
// is under the minimum, a canvas of the minimum the page scrolls to all of.
async function allTouchable(page, width, height) {
  await clickable(page, 'buttonWorker');
  const view = await page.evaluate(() => {
    const c = document.getElementById('canvas'), e = document.scrollingElement, r = window.devicePixelRatio;
    return { canvas: [c.width, c.height], scroll: [e.scrollWidth * r, e.scrollHeight * r],
             window: [Math.round(e.clientWidth * r), Math.round(e.clientHeight * r)] };
  });
  assert.deepEqual(view.canvas, [width, height], 'the canvas is not the expected drawable');
  // Scrolls exactly as far as the canvas reaches: no more, nor less.
  assert.deepEqual(view.scroll, [Math.max(width, view.window[0]), Math.max(height, view.window[1])],
                   `the page scrolls to ${view.scroll}, the canvas is ${view.canvas}, the window ${view.window}`);
  const list = await h.drive(page, { op: 'list' });
  for (const w of list.clickable) {
    assert.ok(Number.isFinite(w.x), `${w.name} cannot be touched`);
    assert.ok(w.x >= 0 && w.x <= width && w.y >= 0 && w.y <= height, `${w.name} at (${w.x}, ${w.y}) is off screen`);
  }
  return list.clickable.filter((w) => w.in !== 'ad').map((w) => w.name).sort();
}

describe('installed', () => {
  test('the manifest names the game, its icons and a standalone portrait app', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(h.webDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      assert.ok(icon, `no ${size} px icon`);
      const picture = h.readPng(path.join(h.webDir, icon.src));
      assert.deepEqual([picture.width, picture.height], [size, size]);
    }
  });

  test('after the first visit the game starts with the network cut', async () => {
    const { browser } = await h.launch();
    try {
      const { page } = await h.openGame(browser, site.url);
      await h.waitFor(page, async () => navigator.serviceWorker.controller !== null &&
                                  (await caches.match('stratum.data')) !== undefined, 30000, 'the offline copy');
      await page.setOfflineMode(true);
      site.state.offline = true;
      const served = site.state.served;
      try {
        await page.reload();
        await h.waitFor(page, () => {
          const r = JSON.parse(window.stratum.drive('{"op":"state"}'));
          return r.ok && r.state.ui && r.state.ui.screen === 'MainScreen';
        }, 60000, 'the main screen offline');
        const workers = await clickable(page, 'buttonWorker');
        await touch(page, workers.x, workers.y);
        await until(page, (s) => s.upgrades.workers.level === 1, 5000, 'a worker bought offline');
      } finally {
        site.state.offline = false;
      }
      assert.equal(site.state.served, served, 'the server answered the offline page');
    } finally {
      await browser.close();
    }
  });

  test('a second tab of the game says the game is already open', async () => {
    const { browser } = await h.launch();
    try {
      await h.openGame(browser, site.url);
      const second = await browser.newPage();
      await second.goto(site.url);
      await h.waitFor(second, () => /already open/.test(document.getElementById('loading').textContent), 30000,
                      'the second tab\'s notice');
      await h.sleep(1000);
      const reply = JSON.parse(await second.evaluate(() => window.stratum.drive('{"op":"state"}')));
      assert.equal(reply.ok, false, 'the second tab started a game');
    } finally {
      await browser.close();
    }
  });
});

describe('the tab', () => {
  test('a hidden tab pauses and saves at once; shown again, it plays on', async () => {
    const { browser } = await h.launch();
    try {
      const { page } = await h.openGame(browser, site.url);
      const workers = await clickable(page, 'buttonWorker');
      await touch(page, workers.x, workers.y);
      await until(page, (s) => s.upgrades.workers.level === 1, 5000, 'a worker');
      const other = await browser.newPage();
      await other.bringToFront();
      await h.waitFor(page, () => document.visibilityState === 'hidden', 5000, 'the tab hidden');
      const paused = await h.drive(page, { op: 'step', frames: 1 });
      assert.equal(paused.ok, false);
      assert.match(paused.error, /paused/);
      // The pause's save is on IndexedDB.
      const storage = await page.evaluate(async () => {
        await window.stratum.saved();
        return { asked: window.Module.stratumStorage.asked, persisted: window.Module.stratumStorage.persisted };
      });
      assert.ok(storage.persisted >= 1 && storage.persisted === storage.asked, JSON.stringify(storage));
      await page.bringToFront();
      await h.waitFor(page, () => document.visibilityState === 'visible', 5000, 'the tab shown');
      assert.equal((await h.drive(page, { op: 'step', frames: 1 })).ok, true);
    } finally {
      await browser.close();
    }
  });
});
