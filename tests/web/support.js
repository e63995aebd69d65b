// What the browser tests share: Debian's Chromium started headless through
// puppeteer-core (never a downloaded browser) with SwiftShader's WebGL 2, the
// page served from build/web on 127.0.0.1, the driver called in the page,
// and PNG pictures read back for loose comparisons.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const root = path.resolve(__dirname, '../..');
const webDir = path.join(root, 'build/web');
const outDir = path.join(root, 'build/web-test');

// The browser: CHROMIUM names another, else Debian's on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium); or set CHROMIUM');
}

// A browser with a profile of its own: `profile` reused starts it again on
// the same saves, as a player's browser does after it was closed.
const madeProfiles = [];
process.on('exit', () => { for (const dir of madeProfiles) fs.rmSync(dir, { recursive: true, force: true }); });

async function launch(profile) {
  if (!profile) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stratum-chromium-'));
    madeProfiles.push(profile);
  }
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic'];
  // Chromium's sandbox refuses root; a user's run keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                           protocolTimeout: 600000,
                                           args });
  return { browser, profile };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens the page at `width` x `height` CSS pixels with touch, and waits until
// the game scene runs; returns the page and its timings.
async function openGame(browser, url, { width = 540, height = 960, scale = 1 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: false });
  const start = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const loaded = Date.now();
  await waitFor(page, () => {
    const reply = JSON.parse(window.stratum.drive('{"op":"state"}'));
    return reply.ok && reply.state.level !== null && reply.state.ui && reply.state.ui.screen === 'MainScreen';
  }, 60000, 'the main screen');
  return { page, errors, loadMs: loaded - start, mainMs: Date.now() - start };
}

async function waitFor(page, predicate, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(predicate).catch(() => false)) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// One driver request in the page, its reply parsed.
async function drive(page, request) {
  const line = await page.evaluate((r) => window.stratum.drive(r), JSON.stringify(request));
  return JSON.parse(line);
}

// The game's log lines so far (the page keeps the last 2000).
const pageLog = (page) => page.evaluate(() => window.stratum.log.slice());

async function screenshot(page, name) {
  fs.mkdirSync(outDir, { recursive: true });
  const file = path.join(outDir, name);
  await page.screenshot({ path: file });
  return file;
}

// An 8-bit RGB or RGBA, non-interlaced PNG (what Chromium and the game
// write) as { width, height, rgba }.
function readPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(`${file}: only 8-bit, non-interlaced PNGs`);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`${file}: colour type ${body[9]} unsupported`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0, b = up[x], c = x >= channels ? up[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// Mean colours of a `columns` x `rows` grid of cells over the picture.
function cells(picture, columns, rows) {
  const out = [];
  for (let cy = 0; cy < rows; ++cy) {
    for (let cx = 0; cx < columns; ++cx) {
      const x0 = Math.floor((cx * picture.width) / columns), x1 = Math.floor(((cx + 1) * picture.width) / columns);
      const y0 = Math.floor((cy * picture.height) / rows), y1 = Math.floor(((cy + 1) * picture.height) / rows);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x)
          for (let k = 0; k < 3; ++k) sum[k] += picture.rgba[(y * picture.width + x) * 4 + k];
      const n = Math.max(1, (x1 - x0) * (y1 - y0));
      out.push(sum.map((s) => s / n));
    }
  }
  return out;
}

// How alike two pictures of the same screen are, loosely: the share of grid
// cells whose mean colours lie within `tolerance` (0..255, per channel).
function likeness(a, b, { columns = 18, rows = 32, tolerance = 40 } = {}) {
  const ca = cells(a, columns, rows), cb = cells(b, columns, rows);
  let alike = 0;
  for (let i = 0; i < ca.length; ++i)
    if (ca[i].every((v, k) => Math.abs(v - cb[i][k]) <= tolerance)) ++alike;
  return alike / ca.length;
}

module.exports = { root, webDir, outDir, launch, serve, openGame, waitFor, drive, pageLog, screenshot, readPng,
                   likeness, cells, sleep };
