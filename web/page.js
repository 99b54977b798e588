// The page around the game: the loading bar, the click, tap or key that
// starts it (and so may start sound), the keys the page keeps for itself or
// leaves to the browser, fullscreen, the browser's storage as the play
// folder, the lock that keeps one tab playing, the offline copy and the
// lines that say what failed. Where things go is layout.js's; the touch
// controls are touch.js's.
'use strict';

const PLAY_FOLDER = '/play';
const SHIPPED_MAPS = '/shipped/maps';
const DEMO_FOLDER = '/demos';
const LOCK_NAME = 'quarnel-play-folder';
// Keys the browser would act on itself (scrolling, F3 find, F5 reload, F6
// the address bar) but the game uses; F9/F10 (the scale) and F11
// (fullscreen) are the page's.
const BROWSER_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'PageUp', 'PageDown',
  'Home', 'End', 'Tab', 'Backspace', 'F3', 'F5', 'F6', 'F7'];
const PAGE_KEYS = ['F9', 'F10', 'F11'];

const params = new URLSearchParams(location.search);
const demoArgs = [];
let storageWorks = true;

function notice(text) {
  el('notice').textContent = text;
  el('notice').hidden = false;
  applyLayout();
}

function status(text) { el('status').textContent = text; }

// The whole page goes fullscreen, touch controls and all; on a phone or
// tablet the picture is then held in landscape where the browser allows it.
function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  document.documentElement.requestFullscreen().then(() => {
    if (layout.touchShown && screen.orientation && screen.orientation.lock)
      return screen.orientation.lock('landscape');
  }).catch(() => {});
}

// Combinations with Ctrl, Alt or Meta are the browser's (reload, zoom, find,
// print...): they never reach the game, which then cannot block them.
function browsersOwn(event) {
  return event.ctrlKey || event.altKey || event.metaKey;
}

// Before the game's own listeners: F9-F11 are the page's, and no key the
// game uses scrolls the page.
window.addEventListener('keydown', event => {
  if (browsersOwn(event)) {
    event.stopImmediatePropagation();
  } else if (PAGE_KEYS.includes(event.key)) {
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.key === 'F11') toggleFullscreen();
    else stepScale(event.key === 'F9' ? -1 : 1);
  } else if (BROWSER_KEYS.includes(event.key)) {
    event.preventDefault();
  }
}, true);
window.addEventListener('keypress', event => {
  if (browsersOwn(event)) event.stopImmediatePropagation();
}, true);
window.addEventListener('keyup', event => {
  if (PAGE_KEYS.includes(event.key)) event.stopImmediatePropagation();
}, true);
window.addEventListener('resize', applyLayout);
document.addEventListener('fullscreenchange', applyLayout);
el('fullscreen').hidden = !document.fullscreenEnabled;
el('fullscreen').addEventListener('click', event => {
  toggleFullscreen();
  event.currentTarget.blur();
});
el('fold').addEventListener('click', event => {
  toggleKeys();
  event.currentTarget.blur();
});

// Storage. Every completed save is a rename into the play folder; each one
// asks for a sync, and syncs run one at a time, in order.
let syncing = false, syncAgain = false;
function storageFailed(error) {
  if (!storageWorks) return;
  storageWorks = false;
  notice('Saves cannot be kept in this browser (' + (error && error.message || error) +
    '): the game goes on, but forgets them when the page closes.');
  // Later saves then fail in the game, which says so, instead of "game saved".
  for (const folder of [PLAY_FOLDER + '/maps', PLAY_FOLDER]) {
    try {
      FS.chmod(folder, 0o555);
    } catch (e) { /* not there: nothing to keep from writing */ }
  }
}
function syncStorage() {
  if (!storageWorks) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  FS.syncfs(false, error => {
    syncing = false;
    if (error) storageFailed(error);
    Module.syncsDone = (Module.syncsDone || 0) + 1;
    if (syncAgain) { syncAgain = false; syncStorage(); }
  });
}
function watchSaves() {
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    const path = String(to).startsWith('/') ? String(to) : FS.cwd() + '/' + to;
    if (path.startsWith(PLAY_FOLDER + '/')) syncStorage();
    return result;
  };
}

// A first settings.txt for browsers: their standard gamepad layout has
// Start and Back on buttons 9 and 8 (a desktop's pad has them on 7 and 6).
const BROWSER_SETTINGS = `# Quarnel settings: written by the game when you change one in play
scale = auto
fullscreen = 0
mute = 0
pad_cast = 0
pad_start = 9
pad_back = 8
pad_prev_book = 4
pad_next_book = 5
`;

// As the launcher fills a player's folder: rooms only where none is.
function fillPlayFolder() {
  const settings = PLAY_FOLDER + '/settings.txt';
  if (!FS.analyzePath(settings).exists) FS.writeFile(settings, BROWSER_SETTINGS);
  const maps = PLAY_FOLDER + '/maps';
  if (!FS.analyzePath(maps).exists) FS.mkdir(maps);
  for (const name of FS.readdir(SHIPPED_MAPS)) {
    if (name === '.' || name === '..' || FS.analyzePath(maps + '/' + name).exists) continue;
    FS.writeFile(maps + '/' + name, FS.readFile(SHIPPED_MAPS + '/' + name));
  }
}

// The stored folder is read in while the rest loads; it is filled only once
// everything has loaded (onRuntimeInitialized), since the shipped rooms come
// with the data, which a failing storage can finish before.
let storageError = null;
function loadStorage() {
  addRunDependency('storage');
  FS.mkdir(PLAY_FOLDER);
  FS.mount(IDBFS, {}, PLAY_FOLDER);
  FS.syncfs(true, error => {
    storageError = error;
    removeRunDependency('storage');
  });
}
function settleStorage() {
  let error = storageError;
  try {
    fillPlayFolder();
  } catch (e) {
    error = error || e;
  }
  FS.chdir(PLAY_FOLDER);
  watchSaves();
  if (error) storageFailed(error);
  else syncStorage();
}
function whenLoaded() {
  settleStorage();
  prepareGame();
  if (Module.failure) return;
  if (Module.framesReady) waitForStart();
  else startUpFailed();
}

// The game starts up behind the cover as soon as everything has loaded
// (SDL, the WebGL context, the pictures) and waits for the start with its
// frames held: the start then only lifts the cover and lets them run.
function prepareGame() {
  Module.callMain(['--windowed', '--scale', '1'].concat(demoArgs));
  applyLayout();
}

// After the first visit the page starts with no network (sw.js). Registered
// once the game has started, so that its copying never slows the loading.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch(error => console.warn('No offline copy: ' + error.message));
}

// ?play=URL, ?timedemo=URL (the figures go to the console) and
// ?record=NAME (a link to the file when the game ends).
function fetchDemos() {
  FS.mkdir(DEMO_FOLDER);
  for (const option of ['play', 'timedemo']) {
    const url = params.get(option);
    if (!url) continue;
    const path = DEMO_FOLDER + '/' + option + '.demo';
    demoArgs.push('--' + option, path);
    addRunDependency('demo');
    fetch(url).then(r => r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status + ' ' + url)))
      .then(bytes => FS.writeFile(path, new Uint8Array(bytes)))
      .catch(error => notice('The demo could not be read: ' + error.message))
      .finally(() => removeRunDependency('demo'));
  }
  const record = params.get('record');
  if (record) demoArgs.push('--record', DEMO_FOLDER + '/' + record.replace(/[^\w.-]/g, '_'));
}

function offerRecording() {
  const i = demoArgs.indexOf('--record');
  if (i < 0 || !FS.analyzePath(demoArgs[i + 1]).exists) return;
  const bytes = FS.readFile(demoArgs[i + 1]);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = demoArgs[i + 1].split('/').pop();
  link.textContent = 'Save the recording (' + link.download + ')';
  el('notice').replaceChildren(link);
  el('notice').hidden = false;
}

// The key that started the page is the page's until it is let go: its
// repeats, its character and its release never reach the game.
function keepKeyFromGame(code) {
  const keep = event => {
    if (event.code !== code) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.type !== 'keyup') return;
    for (const type of ['keydown', 'keypress', 'keyup']) window.removeEventListener(type, keep, true);
  };
  for (const type of ['keydown', 'keypress', 'keyup']) window.addEventListener(type, keep, true);
}

// A click or tap anywhere but on the keys line, or a key, starts the game
// (browsers let sound play after it); the game never sees that input and
// opens on its title.
function waitForStart() {
  status('Ready.');
  el('progress').hidden = true;
  const button = el('start');
  if (touchFirst()) button.textContent = 'Tap to start';
  button.hidden = false;
  button.focus({ preventScroll: true });
  const start = event => {
    if (event.type === 'keydown' ? browsersOwn(event) : el('bar').contains(event.target)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    window.removeEventListener('keydown', start, true);
    window.removeEventListener('click', start, true);
    if (event.type === 'keydown') keepKeyFromGame(event.code);
    el('cover').hidden = true;
    el('canvas').focus({ preventScroll: true });
    Module._quarnel_release_frames();
    keepOffline();
  };
  window.addEventListener('click', start, true);
  window.addEventListener('keydown', start, true);
}

// The game's module compiled while it downloads, from the moment this page
// runs rather than once the loader has arrived; the loader then only
// instantiates it. Where streaming is refused (a server's wrong type) it is
// compiled from the whole download.
function compileEarly() {
  const compiled = Promise.resolve()
    .then(() => WebAssembly.compileStreaming(fetch('quarnel.wasm', { credentials: 'same-origin' })))
    .catch(() => fetch('quarnel.wasm').then(r => r.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
  compiled.catch(() => {});  // said once the loader asks for it
  return (imports, receive) => {
    compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
      .catch(() => downloadFailed('quarnel.wasm'));
    return {};  // the exports come later, through receive
  };
}

// The title, drawn behind the cover, shows through it: the start button
// stays over the picture.
function showTitle() {
  if (Module.failure || Module.exitCode !== undefined) return;
  el('cover').classList.add('over-title');
  Module.titleShownAt = performance.now();
}

var Module = {
  instantiateWasm: openedFromDisk() ? undefined : compileEarly(),
  canvas: el('canvas'),
  preRun: [whenLocked],
  print: line => console.log(line),
  printErr: printError,
  onAbort: loaderFailed,
  setStatus: text => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) el('progress').value = Number(m[1]) / Number(m[2]);
  },
  onRuntimeInitialized: whenLoaded,
  onTitleDrawn: showTitle,
  onGameEnd: code => {
    Module.exitCode = code;
    coverAgain();
    status(code === 0 ? 'The game has ended. Reload the page to play again.'
      : 'The game stopped (' + code + '). Reload the page to play again.');
    gameFailedToStart(code);
    offerRecording();
  },
};

// One tab plays: two would each write back what they read over the other's
// saves. The lock is held until this tab closes.
function takeLock() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise(resolve => {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, lock => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    });
  });
}

// Nothing is read or written before the lock is ours.
const lockTaken = takeLock();
function whenLocked() {
  addRunDependency('lock');
  lockTaken.then(mine => {
    if (!mine) {
      status('Quarnel is already open in another tab. Play there, or close it and reload this page.');
      el('progress').hidden = true;
      Module.refused = true;
      return;
    }
    loadStorage();
    fetchDemos();
    removeRunDependency('lock');
  });
}

function loadGame() {
  watchLoading();
  const script = document.createElement('script');
  script.src = 'quarnel.js';
  script.async = true;
  script.onerror = () => downloadFailed('quarnel.js');
  document.body.appendChild(script);
}

setUpTouch();
applyLayout();
if (!openedFromDisk()) loadGame();
