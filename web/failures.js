// What the page says when the game cannot run: one line on the cover naming
// what failed, rather than "Loading…" for ever or a trace on the console.
'use strict';

// The files a failed download may be: the game's script, code and data.
const GAME_FILES = /quarnel\.(js|wasm|data)/;
// The GL emulation's notices that it (and its immediate mode) is in use:
// not faults, so not errors.
const GL_NOTICE = /^WARNING: using emscripten GL /;

// The cover back over the picture, with only its line.
function coverAgain() {
  el('progress').hidden = true;
  el('start').hidden = true;
  el('cover').classList.remove('over-title');
  el('cover').hidden = false;
}

function failed(text) {
  el('status').textContent = text;
  coverAgain();
  Module.failure = text;
}

// Browsers fetch nothing for a page opened as a file, so it could only wait.
function openedFromDisk() {
  if (location.protocol !== 'file:') return false;
  failed('This page must be served, not opened as a file: run "bash scripts/web.sh" ' +
    'and open the address it prints.');
  return true;
}

function downloadFailed(file) {
  failed(`${file} could not be downloaded. Check the connection and reload the page.`);
}

// A failure of the toolchain's loader: a download when it names one of the
// game's files (its last word on the code names none, only "wasm").
function loaderFailed(what) {
  const text = String(what && what.message || what);
  const file = GAME_FILES.exec(text) || /\bwasm\b/.exec(text) && ['quarnel.wasm'];
  if (file) downloadFailed(file[0]);
  else failed('The game could not start: ' + text);
}

function webglMissing() {
  try {
    const probe = document.createElement('canvas');
    return !(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
  } catch (e) {
    return true;
  }
}

const NO_WEBGL = 'This browser cannot show the game: WebGL is turned off or not supported. ' +
  'Turn on hardware acceleration or try another browser.';

// The game ends at once when it gets no GL: say why, where that is the cause.
function gameFailedToStart(code) {
  if (code !== 0 && webglMissing()) failed(NO_WEBGL);
}

// The game's start-up ended before its frames: no GL, or its own last line.
function startUpFailed() {
  if (webglMissing()) failed(NO_WEBGL);
  else failed('The game could not start' + (Module.lastError ? ': ' + Module.lastError : '.'));
}

function printError(line) {
  if (GL_NOTICE.test(line)) {
    console.info(line);
    return;
  }
  console.error(line);
  Module.lastError = line;
}

function watchLoading() {
  window.addEventListener('error', event => {
    if (GAME_FILES.test(String(event.message))) loaderFailed(event.message);
  });
  el('canvas').addEventListener('webglcontextcreationerror', () => failed(NO_WEBGL));
}
