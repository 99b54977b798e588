// The browser build's tests: the page served from a scratch copy of
// build-web/site/ on 127.0.0.1, driven by puppeteer-core in Debian's
// chromium, headless, each browser on a fresh profile.
//   node tests/web/run.mjs SITE_DIR REPO_DIR FRAMES_DIR
// Prints one line per test and "N passed, M failed" last; exits 1 on a
// failure.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { CHROMIUM, CHROMIUM_ARGS, VIEWPORT } from './chromium.mjs';

// FRAMES_DIR holds the desktop's title and frames of the winning demo
// (tests/gl/desktop_frames_test.cpp writes them). With QUARNEL_WEB_SCREENSHOTS
// set to a folder, the page is pictured there at each size it is tested at.
const [site, repo, framesDir] = process.argv.slice(2);
const SCREENSHOTS = process.env.QUARNEL_WEB_SCREENSHOTS;
// Kept in step with COMPARED_FRAMES in tests/gl/desktop_frames_test.cpp.
const DEMO_FRAMES = [900, 4000];
const scratch = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'quarnel-web.'));
const served = join(scratch, 'site');
cpSync(site, served, { recursive: true });
cpSync(join(repo, 'tests/winning_run.demo'), join(served, 'winning_run.demo'));
if (framesDir)
  for (const name of ['title', ...DEMO_FRAMES.map(frame => `frame${frame}`)])
    cpSync(join(framesDir, `${name}.rgba`), join(served, `${name}.rgba`));

// The page's files served from folder on port (0: a free one); resolves to
// the server and its origin.
async function serve(folder, port = 0) {
  const process_ = spawn(process.execPath, [join(repo, 'web/serve.mjs'), folder, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    process_.stdout.once('data', data => resolve(String(data).trim().replace(/\/$/, '')));
    process_.once('exit', () => reject(new Error('the server did not start')));
  });
  return { server: process_, origin: address };
}
const { server, origin } = await serve(served);

const browsers = [];
async function launch(profile, extraArgs = []) {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS.concat(extraArgs),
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

// A page of the game; its console lines are kept in page.lines, its errors
// (console errors, failed requests) in page.errors.
async function openGame(browser, query = '', before, viewport, at = origin) {
  const page = await browser.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', message => {
    page.lines.push(message.text());
    if (message.type() === 'error') page.errors.push(message.text());
  });
  page.on('pageerror', error => page.lines.push('page error: ' + error.message));
  page.on('response', response => {
    if (response.status() >= 400) page.errors.push(response.status() + ' ' + response.url());
  });
  if (viewport) await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(at + '/' + query);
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

test('the title shows under the start button, and is the desktop\'s', async () => {
  const page = await openGame(await launch());
  // How long a player waits, the start clicked as soon as it is offered.
  await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
  const ready = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => Module.titleShownAt !== undefined, { timeout: 60000 });
  const before = await page.evaluate(() => ({
    titleAt: Module.titleShownAt,
    see: getComputedStyle(el('cover')).backgroundColor,
    button: !el('start').hidden,
  }));
  if (before.see !== 'rgba(0, 0, 0, 0)' || !before.button)
    throw new Error(`the cover hides the title (${before.see}) or the start is gone (${before.button})`);
  console.log(`   title under the start at ${before.titleAt.toFixed(0)} ms`);
  await page.click('#start');
  await page.waitForFunction(() => Module._quarnel_updates() > 0, { polling: 'raf', timeout: 60000 });
  const shown = await page.evaluate(() => performance.now());
  console.log(`   load to start offered ${ready.toFixed(0)} ms, to the first title frame ${shown.toFixed(0)} ms`);
  await waitUpdates(page, 30);
  await expectDesktopFrame(page, `${origin}/title.rgba`, 'the desktop\'s title', TITLE_ALLOWANCE);
  // The GL emulation's notice is no error, and the icon is there.
  if (page.errors.length) throw new Error('errors: ' + page.errors.join(' | '));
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

// A pad in the browser's standard layout, as the page sees one once a
// button has been pressed; padChange(change) presses and moves it.
function fakeGamepad() {
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.testPad = pad;
  window.padChange = change => { change(pad); pad.timestamp++; };
  navigator.getGamepads = () => [pad, null, null, null];
}

test('a gamepad turns the title ring and starts a game', async () => {
  const page = await openGame(await launch(), '', fakeGamepad);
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

// The title as the game shows it at start-up: no other screen, still
// running, and nothing on the console as an error (no missing icon).
async function expectTitle(page) {
  await waitUpdates(page, 60);
  const { mode, code } = await page.evaluate(() => ({ mode: Module._quarnel_screen_mode(), code: Module.exitCode }));
  if (code !== undefined || mode !== 0) throw new Error(`screen ${mode}, exit code ${code}`);
  if (page.lines.some(line => /^Loaded map/.test(line))) throw new Error('a game was started');
  if (page.errors.length) throw new Error('errors: ' + page.errors.join(' | '));
  if (framesDir) await expectDesktopFrame(page, `${origin}/title.rgba`, 'the desktop\'s title', TITLE_ALLOWANCE);
}

const TOUCH_PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Whatever starts the page, the game opens on its title: the start input
// never reaches it.
const START_INPUTS = [
  ['a click away from the button', async page => {
    const box = await page.$eval('#cover', e => e.getBoundingClientRect().toJSON());
    await page.mouse.click(box.left + 10, box.top + 10);
  }],
  ['a tap', page => page.touchscreen.tap(20, 20), TOUCH_PHONE],
  ['Return', page => tap(page, 'Enter')],
  ['Escape', page => tap(page, 'Escape')],
  ['z', page => tap(page, 'z')],
];
// A browser each: a closed tab may keep the one-tab lock a moment longer.
test('a click, a tap or any key starts the page, and the game opens on its title', async () => {
  const failures = [];
  for (const [what, input, viewport] of START_INPUTS) {
    const browser = await launch();
    const page = await openGame(browser, '', undefined, viewport);
    await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
    if (viewport && !/^Tap to start$/.test(await page.$eval('#start', e => e.textContent)))
      failures.push(what + ': the prompt does not say "Tap to start"');
    await input(page);
    await page.waitForFunction(() => Module._quarnel_updates && Module._quarnel_updates() > 0, { timeout: 60000 });
    await expectTitle(page).catch(error => failures.push(what + ': ' + error.message));
    await browser.close();
    browsers.pop();
  }
  if (failures.length) throw new Error(failures.join('; '));
});

// The picture's rectangle in CSS pixels.
const canvasRect = page => page.$eval('#canvas', e => e.getBoundingClientRect().toJSON());

// Every game pixel of the picture on screen is a whole square of `scale`
// device pixels: within each square of the screenshot all pixels are alike.
async function unevenSquares(page, rect, ratio, scale) {
  const shot = await page.screenshot({ encoding: 'base64', captureBeyondViewport: false,
    clip: { x: rect.left, y: rect.top, width: rect.width, height: rect.height } });
  return page.evaluate(async (shot, scale) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + shot;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
    let uneven = 0;
    for (let by = 0; by + scale <= height; by += scale)
      for (let bx = 0; bx + scale <= width; bx += scale) {
        const corner = (by * width + bx) * 4;
        search: for (let y = by; y < by + scale; y++)
          for (let x = bx; x < bx + scale; x++)
            for (let c = 0; c < 3; c++)
              if (data[(y * width + x) * 4 + c] !== data[corner + c]) { uneven++; break search; }
      }
    return { uneven, width, height };
  }, shot, scale);
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The page at each size: the picture inside the window at the largest whole
// number of device pixels per game pixel (scale), or shrunk whole where not
// even one fits (scale 0); the keys line and touch controls off the picture
// (the touch controls at least off its status strip) and at least 44 px.
const VIEWPORTS = [
  { width: 1920, height: 970, deviceScaleFactor: 1, scale: 2 },
  { width: 1366, height: 768, deviceScaleFactor: 1.25, scale: 2 },
  { width: 800, height: 600, deviceScaleFactor: 1, scale: 1 },
  { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, scale: 1, shot: 'web_touch_portrait' },
  { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isLandscape: true, scale: 2, shot: 'web_touch_landscape' },
  { width: 400, height: 300, deviceScaleFactor: 1, scale: 0 },
];
// The ratio is the browser's own, as a screen's scaling sets it: the
// DevTools protocol's stand-in lays pictures out on whole CSS pixels, which
// no browser on such a screen does.
test('at every size the picture fits whole, on whole device pixels, with the keys and controls beside it', async () => {
  const failures = [];
  for (const viewport of VIEWPORTS) {
    const { width: vw, height: vh, deviceScaleFactor: ratio, scale } = viewport;
    const name = `${vw}x${vh} at ${ratio}`;
    const fail = text => failures.push(`${name}: ${text}`);
    const browser = await launch(undefined, [`--force-device-scale-factor=${ratio}`]);
    const page = await openGame(browser, '', undefined, { ...viewport, deviceScaleFactor: 0 });
    if (await page.evaluate(() => devicePixelRatio) !== ratio) fail('the ratio is ' + await page.evaluate(() => devicePixelRatio));
    await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
    if (viewport.hasTouch) await page.touchscreen.tap(vw / 2, 20);
    else await page.click('#start');
    try {
      await page.waitForFunction(() => Module._quarnel_updates && Module._quarnel_updates() >= 30, { timeout: 60000 });
    } catch (error) {
      fail('the game did not start: ' + await page.$eval('#status', e => e.textContent));
      await browser.close();
      browsers.pop();
      continue;
    }
    const rect = await canvasRect(page);
    if (rect.left < 0 || rect.top < 0 || rect.right > vw + 0.01 || rect.bottom > vh + 0.01)
      fail(`the picture lies at ${rect.left},${rect.top} to ${rect.right},${rect.bottom}`);
    if (scale > 0) {
      const device = [rect.left, rect.top, rect.width, rect.height].map(v => v * ratio);
      if (device.some(v => Math.abs(v - Math.round(v)) > ratio / 64) || Math.round(device[2]) !== 640 * scale)
        fail(`the picture covers device pixels ${device.join(', ')}, not 640 x 480 at ${scale}`);
      else {
        const { uneven } = await unevenSquares(page, rect, ratio, scale);
        if (uneven) fail(`${uneven} game pixels are not whole squares of ${scale} device pixels`);
      }
    } else if (Math.abs(rect.width / rect.height - 4 / 3) > 0.01 || Math.max(vw - rect.width, vh - rect.height) > 1) {
      fail(`the shrunk picture is ${rect.width} x ${rect.height}`);
    }
    const strip = { ...rect, top: rect.top + rect.height * 416 / 480 };
    const { bar, folded, controls } = await page.evaluate(() => ({
      bar: document.querySelector('#keys').getBoundingClientRect().toJSON(),
      folded: document.querySelector('#bar').classList.contains('folded'),
      controls: [...document.querySelectorAll('#pad, #buttons > div')].map(e => e.getBoundingClientRect().toJSON()),
    }));
    if (!folded && overlaps(bar, rect)) fail('the keys line lies over the picture');
    if (viewport.hasTouch) {
      for (const c of controls) {
        if (c.width < 44 || c.height < 44) fail(`a touch control is ${c.width} x ${c.height}`);
        if (overlaps(c, strip)) fail('a touch control lies over the status strip');
        if (c.left < 0 || c.top < 0 || c.right > vw || c.bottom > vh) fail('a touch control is off the window');
      }
    } else if (controls.some(c => c.width > 0)) {
      fail('touch controls are shown without a touch');
    }
    if (SCREENSHOTS)
      await page.screenshot({ path: join(SCREENSHOTS, (viewport.shot || `web_page_${vw}x${vh}`) + '.png') });
    await browser.close();
    browsers.pop();
  }
  if (failures.length) throw new Error(failures.join('; '));
});

test('F9 and F10 step the picture within what fits', async () => {
  const page = await openGame(await launch(), '', undefined, { width: 1920, height: 970, deviceScaleFactor: 1 });
  await start(page);
  const widths = [];
  for (const key of ['F9', 'F9', 'F10', 'F10']) {
    await tap(page, key);
    widths.push((await canvasRect(page)).width);
  }
  if (widths.join() !== '640,640,1280,1280') throw new Error('widths ' + widths.join());
});

// Fingers on the page as the touch screen sends them.
// `points` are all that are down after the event (one session keeps them).
async function touch(page, type, points) {
  page.touchSession ??= await page.createCDPSession();
  await page.touchSession.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function centreOf(page, selector, dx = 0) {
  const box = await page.$eval(selector, e => e.getBoundingClientRect().toJSON());
  return { x: box.left + box.width / 2 + dx * box.width / 2, y: box.top + box.height / 2 };
}

test('touch alone opens the options, turns the title ring, chooses, and walks and casts at once; a key or a pad hides the controls', async () => {
  const page = await openGame(await launch(), '', fakeGamepad,
    { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await page.waitForSelector('#start:not([hidden])', { timeout: 60000 });
  await page.touchscreen.tap(422, 20);
  await waitUpdates(page, 30);
  // The options screen opens and closes by touch.
  for (const [button, mode] of [['options', 3], ['escape', 0]]) {
    const at = await centreOf(page, `[data-key=${button}]`);
    await touch(page, 'touchStart', [{ ...at, id: 1 }]);
    await sleep(150);
    await touch(page, 'touchEnd', []);
    await waitUpdates(page, 10);
    const now = await page.evaluate(() => Module._quarnel_screen_mode());
    if (now !== mode) throw new Error(`after ${button} the screen is ${now}, not ${mode}`);
  }
  const chosen = await page.evaluate(() => Module._quarnel_menu_selection());
  const padLeft = await centreOf(page, '#pad', -0.8);
  await touch(page, 'touchStart', [{ ...padLeft, id: 1 }]);
  await sleep(150);
  await touch(page, 'touchEnd', []);
  await waitUpdates(page, 60);
  if (await page.evaluate(() => Module._quarnel_menu_selection()) === chosen) throw new Error('the ring did not turn');
  const enter = await centreOf(page, '[data-key=enter]');
  await touch(page, 'touchStart', [{ ...enter, id: 2 }]);
  await sleep(150);
  await touch(page, 'touchEnd', []);
  await waitLine(page, /^Loaded map/);
  await waitUpdates(page, 10);
  const before = await page.evaluate(() => Module._quarnel_player_x());
  const padRight = await centreOf(page, '#pad', 0.8);
  const cast = await centreOf(page, '[data-key=cast]');
  await touch(page, 'touchStart', [{ ...padRight, id: 3 }]);
  await touch(page, 'touchStart', [{ ...padRight, id: 3 }, { ...cast, id: 4 }]);
  await waitUpdates(page, 20);
  const held = await page.evaluate(() => ({ x: Module._quarnel_player_x(), shots: Module._quarnel_shots() }));
  await touch(page, 'touchEnd', []);
  if (!(held.x > before) || held.shots === 0)
    throw new Error(`the player went from x ${before} to ${held.x} with ${held.shots} shots`);
  // A key hides the controls; the next touch brings them back.
  await tap(page, 'ArrowDown', 30);
  if (!await page.$eval('#touch', e => e.hidden)) throw new Error('a key left the touch controls up');
  await touch(page, 'touchStart', [{ x: 5, y: 5, id: 5 }]);
  await touch(page, 'touchEnd', []);
  if (await page.$eval('#touch', e => e.hidden)) throw new Error('a touch did not bring the controls back');
  await page.evaluate(() => padChange(p => { p.axes[1] = 1; }));
  await page.waitForFunction(() => document.querySelector('#touch').hidden, { timeout: 5000 })
    .catch(() => { throw new Error('a gamepad left the touch controls up'); });
});

// The browser's own combinations are left to it; the game's plain keys stay
// the game's.
const KEY_COMBINATIONS = [
  [['Control', 'r'], false], [['Control', 'Equal'], false], [['Control', 'Digit0'], false],
  [['Control', 'f'], false], [['ArrowLeft'], true], [['z'], true],
];
test('Ctrl combinations stay the browser\'s, the game\'s keys the game\'s', async () => {
  // Kept before the page's own listeners, and read once every listener has run.
  const page = await openGame(await launch(), '', () => {
    window.keysSeen = [];
    window.addEventListener('keydown', e => window.keysSeen.push(e), true);
  });
  await start(page);
  const wrong = [];
  for (const [keys, blocked] of KEY_COMBINATIONS) {
    await page.evaluate(() => { window.keysSeen = []; });
    for (const key of keys) await page.keyboard.down(key);
    for (const key of [...keys].reverse()) await page.keyboard.up(key);
    const seen = await page.evaluate(() => window.keysSeen.map(e => [e.code, e.defaultPrevented]));
    const last = seen[seen.length - 1];
    if (!last || last[1] !== blocked) wrong.push(`${keys.join('+')}: ${JSON.stringify(seen)}`);
  }
  if (wrong.length) throw new Error('blocked wrongly: ' + wrong.join('; '));
});

// What the page says when it cannot run.
const FAILURES = [
  ['opened from disk', { at: 'file://' + served + '/index.html' }, /must be served.*bash scripts\/web\.sh/],
  ['quarnel.data missing', { missing: 'quarnel.data' }, /quarnel\.data could not be downloaded/],
  ['quarnel.wasm missing', { missing: 'quarnel.wasm' }, /quarnel\.wasm could not be downloaded/],
  ['quarnel.js missing', { missing: 'quarnel.js' }, /quarnel\.js could not be downloaded/],
  ['no WebGL', { args: ['--disable-webgl', '--disable-3d-apis'] }, /WebGL/],
];
test('a page opened from disk, a missing file and no WebGL each say so', async () => {
  const wrong = [];
  for (const [what, setup, expected] of FAILURES) {
    const browser = await launch(undefined, setup.args);
    const page = await browser.newPage();
    if (setup.missing) {
      await page.setRequestInterception(true);
      page.on('request', request => request.url().endsWith('/' + setup.missing)
        ? request.respond({ status: 404, body: '' }) : request.continue());
    }
    await page.goto(setup.at || origin + '/');
    const said = await page.waitForFunction(re => new RegExp(re).test(document.querySelector('#status').textContent),
      { timeout: 60000 }, expected.source).then(() => null,
      async () => page.$eval('#status', e => e.textContent));
    if (said !== null) wrong.push(`${what}: it says "${said}"`);
    await browser.close();
    browsers.pop();
  }
  if (wrong.length) throw new Error(wrong.join('; '));
});

test('a second server on the port says which port and how to choose another', async () => {
  const port = new URL(origin).port;
  const second = spawn(process.execPath, [join(repo, 'web/serve.mjs'), served, port], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  second.stderr.on('data', data => { said += data; });
  const code = await new Promise(resolve => second.once('exit', resolve));
  const lines = said.trim().split('\n');
  if (code !== 1 || lines.length !== 1 || !lines[0].includes(port) || !lines[0].includes('QUARNEL_WEB_PORT'))
    throw new Error(`exit ${code}: ${said}`);
});

// A build of its own, served where the test can stop it: after one visit
// the page starts with the server gone and the network cut, its save there;
// a new build then replaces the kept files and the save stays.
test('the page is installable; after one visit it starts offline with its save, and a new build replaces the kept files', async () => {
  const folder = join(scratch, 'offline-site');
  cpSync(site, folder, { recursive: true });
  let { server: own, origin: at } = await serve(folder);
  const port = new URL(at).port;
  try {
    const profile = mkdtempSync(join(scratch, 'profile.'));
    const browser = await launch(profile);
    let page = await openGame(browser, '', undefined, undefined, at);
    await start(page);
    await startNewGame(page);
    const syncs = await page.evaluate(() => Module.syncsDone || 0);
    await tap(page, 'F6');
    await page.waitForFunction(s => (Module.syncsDone || 0) > s, { timeout: 30000 }, syncs);
    const saved = await page.evaluate(() => Array.from(FS.readFile('/play/objects.bin')).join());
    const kept = () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return caches.keys();
    });
    const firstCache = await kept();
    // Installable as an app: the browser finds nothing missing.
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    const { errors } = await session.send('Page.getAppManifest');
    if (installabilityErrors.length || errors.length)
      throw new Error('not installable: ' + JSON.stringify([installabilityErrors, errors]));
    own.kill();
    await page.setOfflineMode(true);
    await page.reload();
    await start(page);
    const offline = await page.evaluate(() => FS.analyzePath('/play/objects.bin').exists
      ? Array.from(FS.readFile('/play/objects.bin')).join() : '');
    if (offline !== saved) throw new Error('offline, the save is not there');
    // A new build: its worker names another cache.
    writeFileSync(join(folder, 'sw.js'), readFileSync(join(folder, 'sw.js'), 'utf8').replace(/quarnel-[\w.-]+'/, "quarnel-next'"));
    ({ server: own } = await serve(folder, port));
    await page.setOfflineMode(false);
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).join() === 'quarnel-next', { timeout: 60000 });
    await page.reload();
    await start(page);
    const after = await page.evaluate(() => Array.from(FS.readFile('/play/objects.bin')).join());
    if (after !== saved) throw new Error('the save did not survive the new build');
    if (firstCache.length !== 1 || firstCache[0] === 'quarnel-next') throw new Error('kept first: ' + firstCache);
  } finally {
    own.kill();
  }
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
