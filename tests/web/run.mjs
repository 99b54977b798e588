// The browser build's tests: the page served from a scratch copy of
// build-web/site/ on 127.0.0.1, driven by puppeteer-core in Debian's
// chromium, headless, each browser on a fresh profile.
//   node tests/web/run.mjs SITE_DIR REPO_DIR FRAMES_DIR
// Prints one line per test and "N passed, M failed" last; exits 1 on a
// failure.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { CHROMIUM, CHROMIUM_ARGS, VIEWPORT } from './chromium.mjs';

// FRAMES_DIR holds the desktop's title and frames of the winning demo
// (tests/gl/desktop_frames_test.cpp writes them).
const [site, repo, framesDir] = process.argv.slice(2);
// Kept in step with COMPARED_FRAMES in tests/gl/desktop_frames_test.cpp.
const DEMO_FRAMES = [900, 4000];
const scratch = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'quarnel-web.'));
const served = join(scratch, 'site');
cpSync(site, served, { recursive: true });
cpSync(join(repo, 'tests/winning_run.demo'), join(served, 'winning_run.demo'));
if (framesDir)
  for (const name of ['title', ...DEMO_FRAMES.map(frame => `frame${frame}`)])
    cpSync(join(framesDir, `${name}.rgba`), join(served, `${name}.rgba`));

const server = spawn(process.execPath, [join(repo, 'web/serve.mjs'), served, '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  server.stdout.once('data', data => resolve(String(data).trim().replace(/\/$/, '')));
  server.once('exit', () => reject(new Error('the server did not start')));
});

const browsers = [];
async function launch(profile) {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    userDataDir: profile || mkdtempSync(join(scratch, 'profile.')),
    defaultViewport: VIEWPORT,
    protocolTimeout: 600000,
  });
  browsers.push(browser);
  return browser;
}

// Counts the page's read-backs (window.readBacks): each waits for the GPU
// to finish everything queued before it.
function countReadBacks() {
  window.readBacks = 0;
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!gl) continue;
    const readPixels = gl.prototype.readPixels;
    gl.prototype.readPixels = function () {
      window.readBacks++;
      return readPixels.apply(this, arguments);
    };
  }
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A page of the game; its console lines are kept in page.lines.
async function openGame(browser, query = '', before) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', message => page.lines.push(message.text()));
  page.on('pageerror', error => page.lines.push('page error: ' + error.message));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(origin + '/' + query);
  return page;
}

async function start(page, beforeClick) {
  await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
  if (beforeClick) await page.evaluate(beforeClick);
  await page.click('#start');
  // Half a second of the title before a test's keys: the ring settles.
  await page.waitForFunction(() => Module._quarnel_updates && Module._quarnel_updates() >= 30,
    { timeout: 60000 });
}

async function waitUpdates(page, count) {
  const target = await page.evaluate(() => Module._quarnel_updates()) + count;
  await page.waitForFunction(t => Module._quarnel_updates() >= t, { timeout: 60000 }, target);
}

async function waitLine(page, pattern, ms = 30000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (page.lines.some(line => pattern.test(line))) return;
    await sleep(50);
  }
  throw new Error('no console line like ' + pattern + '; saw: ' + page.lines.slice(-8).join(' | '));
}

async function tap(page, key, ms = 150) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
  await sleep(100);
}

// A frame the game kept (frame 0: the next one) against the desktop's
// frame at url (RGBA, top row first): how many pixels differ at all, and how
// many by more than 1 in a channel.
function compareFrame(page, url, frame = 0) {
  return page.evaluate(async (url, frame) => {
    let at = 0;
    if (frame === 0) {
      Module._quarnel_capture_next_frame();
      while (!(at = Module._quarnel_captured_frame())) await new Promise(r => setTimeout(r, 10));
    } else {
      at = Module._quarnel_kept_frame(frame);
      if (!at) throw new Error('frame ' + frame + ' was not kept');
    }
    const got = Module.HEAPU8.slice(at, at + 640 * 480 * 4);
    const want = new Uint8Array(await (await fetch(url)).arrayBuffer());
    let differ = 0, far = 0;
    for (let y = 0; y < 480; y++)
      for (let x = 0; x < 640; x++) {
        const a = ((479 - y) * 640 + x) * 4, b = (y * 640 + x) * 4;
        let most = 0;
        for (let c = 0; c < 3; c++) most = Math.max(most, Math.abs(got[a + c] - want[b + c]));
        if (most > 0) differ++;
        if (most > 1) far++;
      }
    return { differ, far };
  }, url, frame);
}

// Equal to the desktop's frame but for the last bit of a channel here and
// there: the two rasterisers (SwiftShader, llvmpipe) round a linearly
// filtered, rotated or blended picture differently in a few pixels.
const TITLE_ALLOWANCE = { offByOne: 0.001, further: 0 };
// Translucent fire is drawn with a colour per vertex, which the browser's GL
// keeps as a byte cut down where a desktop's keeps the float: its pixels
// are off by one, and where many flames overlap further.
const PLAY_ALLOWANCE = { offByOne: 0.05, further: 0.01 };

async function expectDesktopFrame(page, url, what, allowance, frame = 0) {
  const { differ, far } = await compareFrame(page, url, frame);
  const pixels = 640 * 480;
  const line = `${differ} pixels differ from ${what}, ${far} by more than 1`;
  if (far > allowance.further * pixels || differ > allowance.offByOne * pixels) throw new Error(line);
  if (differ > 0) console.log('   ' + line);
}

// "new game" turned to the top of the ring (a second of frames for the
// turn, whatever the machine's load) and chosen.
async function startNewGame(page) {
  await tap(page, 'ArrowLeft');
  await waitUpdates(page, 60);
  await tap(page, 'Enter');
  await waitLine(page, /^Loaded map/);
}

const tests = [];
const test = (name, body) => tests.push({ name, body });

test('the title screen is the desktop\'s', async () => {
  const page = await openGame(await launch());
  // How long a player waits, the start clicked as soon as it is offered.
  await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
  const ready = await page.evaluate(() => performance.now());
  await page.click('#start');
  await page.waitForFunction(() => Module._quarnel_updates() > 0, { polling: 'raf', timeout: 60000 });
  const shown = await page.evaluate(() => performance.now());
  console.log(`   load to start offered ${ready.toFixed(0)} ms, to the first title frame ${shown.toFixed(0)} ms`);
  await waitUpdates(page, 30);
  await expectDesktopFrame(page, `${origin}/title.rgba`, 'the desktop\'s title', TITLE_ALLOWANCE);
});

test('no frame of the first rooms reads pixels back', async () => {
  const page = await openGame(await launch(), '?timedemo=winning_run.demo', countReadBacks);
  await start(page);
  // Past the courtyard and into the hall: rooms entered, saved and redrawn.
  await page.waitForFunction(() => Module._quarnel_updates() >= 1500, { timeout: 300000 });
  const readBacks = await page.evaluate(() => window.readBacks);
  if (readBacks !== 0) throw new Error(readBacks + ' read-backs');
});

test('the winning demo replays with every checkpoint, its figures on the console, its play screens the desktop\'s', async () => {
  const page = await openGame(await launch(), '?timedemo=winning_run.demo', countReadBacks);
  await start(page, `${JSON.stringify(DEMO_FRAMES)}.forEach(f => Module._quarnel_keep_frame(f))`);
  let code;
  for (const until = Date.now() + 1200000; code === undefined && Date.now() < until; await sleep(1000))
    code = await page.evaluate(() => Module.exitCode);
  if (code !== 0) throw new Error('exit code ' + code + ': ' + page.lines.slice(-5).join(' | '));
  await waitLine(page, /^timedemo: \d+ frames in /);
  await waitLine(page, /^timedemo: frame time p50 /);
  if (page.lines.some(line => /desync/.test(line))) throw new Error('out of step');
  // Only the frames kept for the comparison below are read back.
  const readBacks = await page.evaluate(() => window.readBacks);
  if (readBacks !== DEMO_FRAMES.length) throw new Error(readBacks + ' read-backs in the demo');
  for (const line of page.lines.filter(l => l.startsWith('timedemo:'))) console.log('   ' + line);
  for (const frame of DEMO_FRAMES)
    await expectDesktopFrame(page, `${origin}/frame${frame}.rgba`, `the desktop's frame ${frame}`,
      PLAY_ALLOWANCE, frame);
});

test('keys reach the menu and play, and never scroll the page', async () => {
  const page = await openGame(await launch());
  await page.evaluate(() => {
    document.body.style.height = '5000px';
    document.documentElement.style.overflow = 'auto';
    window.scrollKeysLet = [];
    window.addEventListener('keydown', e => { if (!e.defaultPrevented) window.scrollKeysLet.push(e.key); });
  });
  await start(page);
  await waitUpdates(page, 10);
  await startNewGame(page);
  const before = await page.evaluate(() => window.scrollY);
  for (const key of ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageDown'])
    await tap(page, key, 60);
  const { scrolled, let: passed } = await page.evaluate(() => ({ scrolled: window.scrollY, let: window.scrollKeysLet }));
  if (scrolled !== before || passed.length)
    throw new Error(`page scrolled from ${before} to ${scrolled}; keys let through: ${passed.join(' ')}`);
});

test('with animation frames at 120 Hz an update still takes 16 ms', async () => {
  const page = await openGame(await launch(), '', () => {
    // The test's own animation frames, 120 a second.
    window.requestAnimationFrame = callback => setTimeout(() => callback(performance.now()), 1000 / 120);
  });
  await start(page);
  await waitUpdates(page, 10);
  const ms = await page.evaluate(async () => {
    const u0 = Module._quarnel_updates(), t0 = performance.now();
    await new Promise(r => setTimeout(r, 3000));
    return (performance.now() - t0) / (Module._quarnel_updates() - u0);
  });
  console.log('   ' + ms.toFixed(2) + ' ms per update');
  if (ms < 15 || ms > 24) throw new Error(ms.toFixed(2) + ' ms per update');
});

test('a second tab refuses to run', async () => {
  const browser = await launch();
  const first = await openGame(browser);
  await start(first);
  const second = await openGame(browser);
  await second.waitForFunction(() => Module.refused === true, { timeout: 30000 });
  const text = await second.$eval('#status', e => e.textContent);
  if (!/already open in another tab/.test(text)) throw new Error('it says: ' + text);
  if (await second.evaluate(() => !document.querySelector('#start').hidden)) throw new Error('it offers to start');
  await first.bringToFront();
  await waitUpdates(first, 5);
});

test('a save survives the browser, and "start game" continues it', async () => {
  const profile = mkdtempSync(join(scratch, 'profile.'));
  let browser = await launch(profile);
  let page = await openGame(browser);
  await start(page);
  await startNewGame(page);
  await tap(page, 'ArrowRight', 600);  // walk a little
  const syncs = await page.evaluate(() => Module.syncsDone || 0);
  await tap(page, 'F6');  // the room and the game saved
  await page.waitForFunction(s => (Module.syncsDone || 0) > s, { timeout: 30000 }, syncs);
  const saved = await page.evaluate(() => Array.from(FS.readFile('/play/objects.bin')));
  await browser.close();
  browsers.pop();
  browser = await launch(profile);
  page = await openGame(browser);
  await start(page);
  const kept = await page.evaluate(() => FS.analyzePath('/play/objects.bin').exists ? Array.from(FS.readFile('/play/objects.bin')) : []);
  if (kept.length === 0 || kept.join() !== saved.join()) throw new Error('objects.bin was not kept');
  await tap(page, 'Enter');  // "start game" is on top
  await waitLine(page, /^Loaded map/);
  const after = await page.evaluate(() => Array.from(FS.readFile('/play/objects.bin')));
  if (after.join() !== saved.join()) throw new Error('"start game" began a new game');
});

test('a storage failure shows its line, and the game goes on', async () => {
  const page = await openGame(await launch(), '', () => {
    Object.defineProperty(window, 'indexedDB', { get: () => ({ open() { throw new Error('storage is off'); } }) });
  });
  await start(page);
  const text = await page.$eval('#notice', e => e.hidden ? '' : e.textContent);
  if (!/Saves cannot be kept/.test(text)) throw new Error('no line; notice: ' + text);
  await startNewGame(page);
  await tap(page, 'F6');
  await waitLine(page, /Failed to write to file objects.bin/);
  if (await page.evaluate(() => FS.analyzePath('/play/objects.bin').exists)) throw new Error('the save was written');
  await waitUpdates(page, 30);
});

test('a gamepad turns the title ring and starts a game', async () => {
  const page = await openGame(await launch(), '', () => {
    // A pad in the browser's standard layout, as the page sees one once a
    // button has been pressed.
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    window.padChange = change => { change(pad); pad.timestamp++; };
    navigator.getGamepads = () => [pad, null, null, null];
  });
  await start(page);
  await waitLine(page, /^Gamepad: test pad/);
  for (const [axis, button] of [[-1, -1], [0, -1], [0, 9], [0, -2]]) {
    await page.evaluate((axis, button) => padChange(p => {
      p.axes[0] = axis;
      p.buttons.forEach((b, i) => { b.pressed = i === button; b.value = i === button ? 1 : 0; });
    }), axis, button);
    await waitUpdates(page, 15);
  }
  await waitLine(page, /^Loaded map/);
});

const only = process.env.QUARNEL_WEB_TESTS ? new RegExp(process.env.QUARNEL_WEB_TESTS) : null;
let passed = 0, failed = 0;
for (const t of tests) {
  if (only && !only.test(t.name)) continue;
  const began = Date.now();
  try {
    await t.body();
    passed++;
    console.log(`ok    ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${t.name}: ${error.message}`);
  }
  while (browsers.length) await browsers.pop().close().catch(() => {});
}
server.kill();
rmSync(scratch, { recursive: true, force: true });
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
