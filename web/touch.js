// Touch controls: a direction pad and buttons that send the game the very
// key events a keyboard sends, so the game knows nothing of touch. Each
// finger holds its own keys, so walking and casting go together. They show
// when the screen is touched and hide when a key or a gamepad is used.
'use strict';

// The keys the controls press, as the game's SDL reads them (by keyCode).
const TOUCH_KEYS = {
  up: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  down: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  left: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  right: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
  cast: { key: 'z', code: 'KeyZ', keyCode: 90 },
  enter: { key: 'Enter', code: 'Enter', keyCode: 13 },
  escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  book1: { key: '1', code: 'Digit1', keyCode: 49 },
  book2: { key: '2', code: 'Digit2', keyCode: 50 },
  book3: { key: '3', code: 'Digit3', keyCode: 51 },
  book4: { key: '4', code: 'Digit4', keyCode: 52 },
  book5: { key: '5', code: 'Digit5', keyCode: 53 },
  pause: { key: 'p', code: 'KeyP', keyCode: 80 },
  options: { key: 'o', code: 'KeyO', keyCode: 79 },
};
// The pad's eight directions, by 45-degree sector counted clockwise from
// the right (y grows downwards); a touch near its centre presses nothing.
const PAD_SECTORS = [['right'], ['down', 'right'], ['down'], ['down', 'left'], ['left'],
  ['up', 'left'], ['up'], ['up', 'right']];
const PAD_DEAD_ZONE = 0.2;  // of the pad's half width
// How often the page looks for a gamepad in use.
const GAMEPAD_LOOK_MS = 500;

const held = new Map();     // name -> how many fingers hold it
const fingers = new Map();  // pointerId -> the names it holds

function sendKey(type, name) {
  const k = TOUCH_KEYS[name];
  const event = new KeyboardEvent(type, { key: k.key, code: k.code, bubbles: true, cancelable: true });
  for (const field of ['keyCode', 'which']) Object.defineProperty(event, field, { get: () => k.keyCode });
  document.dispatchEvent(event);
}

function press(name) {
  const count = held.get(name) || 0;
  held.set(name, count + 1);
  if (count === 0) sendKey('keydown', name);
}

function release(name) {
  const count = held.get(name) || 0;
  if (count <= 1) held.delete(name);
  else held.set(name, count - 1);
  if (count === 1) sendKey('keyup', name);
}

// What a finger holds now: pressed what is new, released what it left.
function holdWith(pointerId, names) {
  const before = fingers.get(pointerId) || [];
  for (const name of names) if (!before.includes(name)) press(name);
  for (const name of before) if (!names.includes(name)) release(name);
  if (names.length) fingers.set(pointerId, names);
  else fingers.delete(pointerId);
}

function padDirections(pad, event) {
  const box = pad.getBoundingClientRect();
  const dx = event.clientX - (box.left + box.width / 2), dy = event.clientY - (box.top + box.height / 2);
  if (Math.hypot(dx, dy) < PAD_DEAD_ZONE * box.width / 2) return [];
  const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
  return PAD_SECTORS[(sector + 8) % 8];
}

function namesAt(element, event) {
  if (element.id === 'pad') return padDirections(element, event);
  return [element.dataset.key];
}

function listen(element) {
  element.addEventListener('pointerdown', event => {
    event.preventDefault();
    element.setPointerCapture(event.pointerId);
    holdWith(event.pointerId, namesAt(element, event));
  });
  element.addEventListener('pointermove', event => {
    if (element.hasPointerCapture(event.pointerId)) holdWith(event.pointerId, namesAt(element, event));
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    element.addEventListener(type, event => holdWith(event.pointerId, []));
}

// Hidden controls let go of everything they held.
function releaseAll() {
  for (const pointerId of [...fingers.keys()]) holdWith(pointerId, []);
}

let lastPadStamp = 0;
function gamepadStamp() {
  let stamp = 0;
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : [])
    if (pad) stamp = Math.max(stamp, pad.timestamp);
  return stamp;
}

function hideTouch() {
  if (!layout.touchShown) return;
  releaseAll();
  showTouch(false);
}

// A pad's timestamp moves when it is used; one used while the controls
// were hidden must not hide them again once a touch has brought them back.
function watchGamepads() {
  lastPadStamp = gamepadStamp();  // a pad merely plugged in has not been used
  setInterval(() => {
    const stamp = gamepadStamp();
    if (stamp > lastPadStamp) hideTouch();
    lastPadStamp = stamp;
  }, GAMEPAD_LOOK_MS);
  window.addEventListener('gamepadconnected', hideTouch);
}

function setUpTouch() {
  listen(el('pad'));
  for (const button of el('buttons').querySelectorAll('[data-key]')) listen(button);
  window.addEventListener('pointerdown', event => {
    if (event.pointerType === 'touch') showTouch(true);
  }, true);
  // A real key hides them; the keys they send themselves are not real.
  window.addEventListener('keydown', event => { if (event.isTrusted) hideTouch(); }, true);
  watchGamepads();
}

// Phones and tablets: touch is how the page is used.
function touchFirst() {
  return window.matchMedia('(pointer: coarse)').matches;
}
