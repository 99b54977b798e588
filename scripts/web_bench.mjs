// One round of the browser's side of scripts/web_bench.sh: the page served
// from SITE, in a fresh headless chromium each time,
//   node scripts/web_bench.mjs SITE DEMO
// first the start as a player sees it (navigation to the title showing under
// the start button, the click to the first frame after it), then the timed
// demo. The page shows the picture at scale 1, as the desktop's run does.
// Prints one line of JSON: the timedemo's figures and the CPU of every
// process of the browser, from /proc, between the demo's first frame and its
// end.
import { spawn } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..');
const { CHROMIUM, CHROMIUM_ARGS } = await import(join(repo, 'tests/web/chromium.mjs'));
// Room for the picture once, and not twice: the page then draws as many
// pixels as the desktop's window at scale 1.
const VIEWPORT = { width: 720, height: 600 };
// puppeteer-core as the web tier installs it (scripts/web_test.sh).
const puppeteer = createRequire(join(repo, 'tests/web/package.json'))('puppeteer-core');

const [site, demo] = process.argv.slice(2);
const scratch = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'quarnel-web-bench.'));
const served = join(scratch, 'site');
cpSync(site, served, { recursive: true });
copyFileSync(demo, join(served, 'bench.demo'));
const CLOCK_TICKS_MS = 10;  // USER_HZ is 100 on Linux

// utime + stime of pid and every process below it, in ms.
function treeCpuMs(pid) {
  const children = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) * CLOCK_TICKS_MS);
  }
  let total = 0;
  for (const stack = [pid]; stack.length;) {
    const p = stack.pop();
    total += cpu.get(p) || 0;
    stack.push(...(children.get(p) || []));
  }
  return total;
}

async function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS, defaultViewport: VIEWPORT,
    userDataDir: mkdtempSync(join(scratch, 'profile.')), protocolTimeout: 1200000,
  });
}

const server = spawn(process.execPath, [join(repo, 'web/serve.mjs'), served, '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  server.stdout.once('data', data => resolve(String(data).trim().replace(/\/$/, '')));
  server.once('exit', () => reject(new Error('the server did not start')));
});

// The click's time and the first frame's, as the page's clock saw them.
function watchStart() {
  window.addEventListener('click', () => { window.clickedAt = performance.now(); }, true);
  const updates = () => {
    try {
      return Module._quarnel_updates();
    } catch {
      return 0;  // the module is not there yet
    }
  };
  const look = () => {
    if (updates() > 0) window.firstFrameAt = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function openStarted(browser, query) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', message => page.lines.push(message.text()));
  await page.evaluateOnNewDocument(watchStart);
  await page.goto(origin + '/' + query);
  await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
  await page.waitForFunction(() => Module.titleShownAt !== undefined, { timeout: 120000 });
  await page.click('#start');
  await page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 120000 });
  return page;
}

const result = {};
let browser = await launch();
const page = await openStarted(browser, '');
Object.assign(result, await page.evaluate(() => ({
  to_title_ms: Module.titleShownAt, click_to_frame_ms: firstFrameAt - clickedAt,
})));
await browser.close();

browser = await launch();
const demoPage = await openStarted(browser, '?timedemo=bench.demo');
const cpuStart = treeCpuMs(browser.process().pid);
await demoPage.waitForFunction(() => Module.exitCode !== undefined,
  { timeout: 1200000, polling: 500 });
result.cpu_ms = treeCpuMs(browser.process().pid) - cpuStart;
result.exit_code = await demoPage.evaluate(() => Module.exitCode);
for (const line of demoPage.lines) {
  let m = /^timedemo: (\d+) frames in ([\d.]+) s, ([\d.]+) fps/.exec(line);
  if (m) Object.assign(result, { frames: Number(m[1]), seconds: Number(m[2]), fps: Number(m[3]) });
  m = /max ([\d.]+) ms/.exec(line);
  if (m) result.max_ms = Number(m[1]);
}
await browser.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
console.log(JSON.stringify(result));
