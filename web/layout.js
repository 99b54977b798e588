// Where the picture and the page's own controls go. The picture takes the
// largest whole number of device pixels per game pixel that fits the window
// and starts on a whole device pixel, so every game pixel is an even square;
// the keys line and the touch controls go into the margins it leaves, and
// never cost it a step.
'use strict';

const GAME_W = 640, GAME_H = 480;
// The status strip: the picture's bottom rows, which touch controls leave clear.
const STRIP_TOP = 416;
// CSS pixels between the window's edge, the picture and the controls.
const GAP = 8;
// How far from the centre the picture's corner may move to fall on a whole
// device pixel, in CSS pixels.
const CORNER_SEARCH = 12;
// The narrowest the keys line may be beside the picture.
const KEYS_SIDE_WIDTH = 180;

const layout = {
  chosenScale: 0,    // device pixels per game pixel chosen with F9/F10; 0: the largest
  touchShown: false, // the touch controls are on the page
  keysOpen: false,   // the folded keys line is unfolded
};

const el = id => document.getElementById(id);

// The window's size in CSS pixels: the layout viewport's, which a phone
// does not widen to show something too wide for it.
const viewWidth = () => document.documentElement.clientWidth;
const viewHeight = () => document.documentElement.clientHeight;

// The largest whole number of device pixels per game pixel that fits.
function fittingScale(ratio) {
  return Math.floor(Math.min(viewWidth() * ratio / GAME_W, viewHeight() * ratio / GAME_H));
}

// The picture's corner: browsers put a picture that has a layer of its own
// on a whole CSS pixel, so that a corner between device pixels would shift
// each game pixel's edge. This takes the whole CSS pixel nearest `from`
// (within 0 to `most`) that is also a whole device pixel; at a ratio of 1.25
// every fourth one is.
function alignedCorner(from, most, ratio) {
  let best = Math.max(0, Math.min(most, from)), bestMiss = 1;
  for (let d = 0; d <= CORNER_SEARCH && bestMiss > 1e-6; d++)
    for (const at of [from - d, from + d]) {
      const miss = Math.abs(at * ratio - Math.round(at * ratio));
      if (at >= 0 && at <= most && miss < bestMiss - 1e-6) {
        best = at;
        bestMiss = miss;
      }
    }
  return best;
}

// The picture's place in CSS pixels, and its device pixels per game pixel
// (a fraction only when not even one fits, and then shrunk whole).
function pictureRect() {
  const ratio = window.devicePixelRatio || 1;
  const vw = viewWidth(), vh = viewHeight();
  const fit = fittingScale(ratio);
  let scale;
  if (fit >= 1) scale = layout.chosenScale > 0 ? Math.min(layout.chosenScale, fit) : fit;
  else scale = Math.min(vw / GAME_W, vh / GAME_H) * ratio;
  const width = GAME_W * scale / ratio, height = GAME_H * scale / ratio;
  const atTop = layout.touchShown && vh > vw;
  const left = alignedCorner(Math.floor((vw - width) / 2), Math.floor(vw - width), ratio);
  const top = atTop ? 0 : alignedCorner(Math.floor((vh - height) / 2), Math.floor(vh - height), ratio);
  return { left, top, width, height, scale, fit };
}

function place(element, left, top, width) {
  element.style.left = left + 'px';
  element.style.top = top + 'px';
  if (width !== undefined) element.style.width = width + 'px';
}

// The keys line beside the picture where there is room, else below it, else
// folded into one small button in the window's upper right corner.
function placeKeys(pic) {
  const bar = el('bar');
  const vw = viewWidth(), vh = viewHeight();
  const side = vw - pic.left - pic.width;
  const below = vh - pic.top - pic.height;
  bar.className = '';
  if (!layout.touchShown && side >= KEYS_SIDE_WIDTH + 2 * GAP) {
    bar.className = 'side';
    place(bar, pic.left + pic.width + GAP, 0, side - 2 * GAP);
    bar.style.top = Math.max(GAP, pic.top + pic.height - bar.offsetHeight) + 'px';
    return;
  }
  if (!layout.touchShown) {
    place(bar, GAP, 0, vw - 2 * GAP);
    if (bar.offsetHeight + GAP <= below) {
      bar.className = 'below';
      bar.style.top = pic.top + pic.height + Math.floor((below - bar.offsetHeight) / 2) + 'px';
      return;
    }
  }
  bar.className = layout.keysOpen ? 'folded open' : 'folded';
  bar.style.left = bar.style.top = bar.style.width = '';
}

// The touch controls: in portrait below the picture, in landscape on either
// side of it; where they must cross the picture, above its status strip.
function placeTouch(pic) {
  const vw = viewWidth(), vh = viewHeight();
  const stripTop = pic.top + pic.height * STRIP_TOP / GAME_H;
  const clusters = [[el('pad'), 'left'], [el('buttons'), 'right']];
  for (const [cluster, side] of clusters) {
    const w = cluster.offsetWidth, h = cluster.offsetHeight;
    const margin = side === 'left' ? pic.left : vw - pic.left - pic.width;
    const left = side === 'left' ? Math.max(GAP, (margin - w) / 2) : vw - Math.max(GAP, (margin - w) / 2) - w;
    let top = vh - h - 2 * GAP;
    const crosses = side === 'left' ? left + w > pic.left : left < pic.left + pic.width;
    if (crosses && top + h > stripTop && top < pic.top + pic.height) top = Math.max(0, stripTop - h - GAP);
    place(cluster, Math.round(left), Math.round(top));
  }
}

// Lays the page out for the window as it is now; returns the picture's
// device pixels per game pixel.
function applyLayout() {
  const pic = pictureRect();
  const stage = el('stage');
  place(stage, pic.left, pic.top);
  for (const name of ['width', 'height'])
    el('canvas').style.setProperty(name, pic[name] + 'px', 'important');
  stage.style.width = pic.width + 'px';
  stage.style.height = pic.height + 'px';
  placeKeys(pic);
  el('touch').hidden = !layout.touchShown;
  if (layout.touchShown) placeTouch(pic);
  return pic;
}

// F9/F10: one device pixel per game pixel less or more, within what fits.
function stepScale(step) {
  const pic = applyLayout();
  const next = Math.round(pic.scale) + step;
  if (next >= 1 && next <= pic.fit) layout.chosenScale = next;
  applyLayout();
}

function showTouch(shown) {
  if (layout.touchShown === shown) return;
  layout.touchShown = shown;
  applyLayout();
}

function toggleKeys() {
  layout.keysOpen = !layout.keysOpen;
  applyLayout();
}
