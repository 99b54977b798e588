// gen_assets: draws every picture and synthesises every sound of the game.
//
//   gen_assets OUT_DIR     write all files into OUT_DIR (we use res/)
//   gen_assets --list      print the tile values and their names
//
// Tile values of tiles.png (column value % 8, row value / 8). 0..31 are ground,
// opaque; 32..63 are decorations drawn over ground. Walls are ground tiles that
// the room marks as solid.
//    0  none (empty)                      32  nothing (empty decoration)
//    1  doorway threshold                 33  red rug
//    2  stone flags                       34  floor crack
//    3  stone flags, cracked              35  moss
//    4  dirt                              36  skull and crossbones
//    5  grass                             37  barrel
//    6  wooden planks                     38  crate
//    7  cave floor                        39  wall torch
//    8  closed door (barred)              40  pillar
//    9  chequered marble                  41  statue
//   10  water                             42  potted plant
//   11  lava                              43  rubble
//   12  grass with flowers                44  red carpet, east-west
//   13  mossy stone flags                 45  red carpet, north-south
//   14  cobblestones                      46  banner
//   15  sand                              47  puddle
//   16  red brick wall                    48  chest
//   17  grey brick wall                   49  bookshelf
//   18  stone block wall                  50  table with scroll
//   19  dark rock                         51  candelabrum
//   20  hedge                             52  bush
//   21  tree                              53  flowers
//   22  log palisade                      54  mushrooms
//   23  mossy stone wall                  55  cobweb (top-left corner)
//   24  water edge (bank to the north)    56  scattered bones
//   25  lava edge (rock to the north)     57  sack
//   26  chasm                             58  urn
//   27  wooden bridge (east-west)         59  stalagmites
//   28  red temple tiles                  60  floor grate
//   29  slate tiles                       61  rune circle
//   30  crystal wall                      62  stairs down
//   31  dark brick wall, cracked          63  lily pads and reeds
//
// Everything is computed from code: shapes, ramps of our own palette, noise from
// a fixed-seed hash, so running it twice writes the same bytes. Before writing,
// the layouts the game relies on are checked (see check_outputs) and the tool
// fails loudly instead of shipping a picture the game would draw wrongly.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "font8x8.h"
#include "png_write.h"
#include "wav_write.h"

namespace {

// ---------------------------------------------------------------------------
// Colours and pictures

struct Col {
  // Straight alpha, from 0 for clear to 255 for opaque; the colour is not multiplied by it.
  // Img::bytes() stores the four fields in this order.
  uint8_t r, g, b, a;
};

// Doubles as a marker: new pictures are filled with it, reads outside a picture return it, and
// text_centered takes its zero alpha to mean that no shadow is wanted.
constexpr Col kClear{0, 0, 0, 0};

// Takes 0xRRGGBB; the casts drop the higher bits. For 0x1b1320 the shifts give 0x1b, 0x1b13 and
// 0x1b1320, which narrow to 0x1b, 0x13 and 0x20.
constexpr Col hex(uint32_t v, int a = 255) {
  return Col{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
             static_cast<uint8_t>(a)};
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Clamps before the cast, because a level below 0 or above 255 would otherwise wrap round to an
// unrelated one. Halves round up, so 127.5 becomes 128.
uint8_t to_u8(float v) { return static_cast<uint8_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v))); }

// Mixes the four channels independently, alpha included, with t held to 0..1. A red of 246 taken
// 0.3 of the way to kInk's 27 gives 246 - 65.7, stored as 180.
Col lerp(Col a, Col b, float t) {
  t = clamp01(t);
  return Col{to_u8(a.r + (b.r - a.r) * t), to_u8(a.g + (b.g - a.g) * t), to_u8(a.b + (b.b - a.b) * t),
             to_u8(a.a + (b.a - a.a) * t)};
}

Col alpha(Col c, float a) { return Col{c.r, c.g, c.b, to_u8(a * 255.0f)}; }

// A picture as rows of pixels, top row first. Reads outside it give clear and writes outside it
// are dropped, so the drawing code below can let shapes hang over the border without clipping
// them. Copying an Img copies its pixels, which outline() relies on.
struct Img {
  int w = 0, h = 0;
  std::vector<Col> px;
  Img() = default;
  // The width is widened to size_t before the multiplication, so the product is not computed in
  // int. The whole picture starts clear.
  Img(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, kClear) {}
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Col get(int x, int y) const { return in(x, y) ? px[static_cast<size_t>(y) * w + x] : kClear; }
  void set(int x, int y, Col c) {
    if (in(x, y)) px[static_cast<size_t>(y) * w + x] = c;
  }
  // Source-over with straight alpha; `k` scales the source's coverage.
  void blend(int x, int y, Col s, float k = 1.0f) {
    if (!in(x, y)) return;
    // The source's own alpha times k is its coverage. A fully clear source returns on the next
    // line and leaves the pixel exactly as it was.
    float sa = s.a / 255.0f * clamp01(k);
    if (sa <= 0) return;
    Col& d = px[static_cast<size_t>(y) * w + x];
    float da = d.a / 255.0f;
    // Resulting coverage: the source plus whatever part of the old pixel still shows through it.
    // It is the divisor below, hence the test that follows.
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    // Each colour is weighted by its coverage and divided by the total, since alpha is stored
    // straight. Half-covering white over opaque black gives 127.5, stored as 128, with alpha 255;
    // over a clear pixel the old colour has no weight and the source's colour comes out unchanged.
    auto ch = [&](float sc, float dc) { return to_u8((sc * sa + dc * da * (1 - sa)) / oa); };
    d = Col{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), to_u8(oa * 255.0f)};
  }
  // Half-covered pixels and up count as part of a shape. outline() goes by this, so soft glows and
  // shadows below alpha 128 are not ringed, while anything at 128 or above is.
  bool solid(int x, int y) const { return get(x, y).a >= 128; }
  // The bytes to store. The game samples its pictures with linear filtering,
  // so a clear pixel next to a coloured one takes that colour (alpha stays 0):
  // edges then fade to their own colour instead of to black. Clear pixels far
  // from anything are stored as zeros.
  std::vector<uint8_t> bytes() const {
    // Works on a copy, so writing a picture does not alter it.
    std::vector<Col> out = px;
    std::vector<uint8_t> known(px.size());
    // A pixel is known if it has any alpha at all. A colour stored under alpha 0 does not count,
    // and is replaced below either by its neighbours' average or by zeros.
    for (size_t i = 0; i < px.size(); ++i) known[i] = px[i].a != 0;
    // Two passes carry the colour two pixels out from the shape. Each pass looks at `known` and
    // notes its additions in `next`, so a pixel filled in this pass does not feed its neighbours
    // until the following one; with a single map the colour would run on to the right and
    // downwards.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<uint8_t> next = known;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          size_t i = static_cast<size_t>(y) * w + x;
          if (known[i]) continue;
          int r = 0, g = 0, b = 0, n = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              if (!in(x + dx, y + dy)) continue;
              size_t j = static_cast<size_t>(y + dy) * w + x + dx;
              // Only neighbours that already hold a real or carried colour take part. Counting the
              // clear ones would pull the average towards black, which is what this step exists to
              // prevent.
              if (!known[j]) continue;
              r += out[j].r;
              g += out[j].g;
              b += out[j].b;
              ++n;
            }
          if (n) {
            // The plain average of one to eight known neighbours, stored with alpha 0: the pixel
            // stays invisible and lends only its colour to the filtering.
            out[i] = Col{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0};
            next[i] = 1;
          }
        }
      known.swap(next);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(px.size() * 4);
    for (size_t i = 0; i < out.size(); ++i) {
      const Col& c = known[i] ? out[i] : kClear;
      bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
  }
};

using Ramp = std::vector<Col>;

// Our palette: every material is a short ramp, dark to light, warm in the
// lights and cool in the shadows.
const Col kInk = hex(0x1b1320);
// Entry 0 is the darkest. The ramps differ in length, 8 entries here but 6 in kSkin and kBone, and
// code that subscripts one directly, such as kBone[5] or kGold[6], must keep within it; ramp_at
// and ramp_i clamp for their callers.
const Ramp kStone = {hex(0x25212b), hex(0x37323f), hex(0x4c4553), hex(0x635a67), hex(0x7c727c), hex(0x978b91), hex(0xb3a6a6), hex(0xcfc2bb)};
const Ramp kFlag = {hex(0x2e2629), hex(0x453a3a), hex(0x5c4e4b), hex(0x74645c), hex(0x8c7a6d), hex(0xa5917f), hex(0xbea993), hex(0xd6c2a8)};
const Ramp kDirt = {hex(0x2f2019), hex(0x452e22), hex(0x5c3f2c), hex(0x735137), hex(0x8a6543), hex(0xa37b53), hex(0xbb9466)};
const Ramp kGrass = {hex(0x1b3324), hex(0x24472b), hex(0x315d31), hex(0x437536), hex(0x5a8d3d), hex(0x78a648), hex(0x9cbe59), hex(0xc2d678)};
const Ramp kWood = {hex(0x2e1a15), hex(0x46271c), hex(0x603423), hex(0x7b442b), hex(0x955734), hex(0xad6d41), hex(0xc48853), hex(0xd9a66b)};
const Ramp kWater = {hex(0x14203c), hex(0x1a2f58), hex(0x214276), hex(0x2a5a94), hex(0x3b76ae), hex(0x5a96c6), hex(0x86b8da), hex(0xc0def0)};
const Ramp kLava = {hex(0x2a0c12), hex(0x4e1212), hex(0x801a12), hex(0xb42c12), hex(0xdc4e16), hex(0xf27e20), hex(0xfbb23c), hex(0xfde47c)};
const Ramp kRock = {hex(0x16141c), hex(0x211e28), hex(0x2d2935), hex(0x3b3644), hex(0x4b4554), hex(0x5e5766), hex(0x736b79)};
const Ramp kBrick = {hex(0x2c1618), hex(0x46201f), hex(0x632c27), hex(0x7d3a2f), hex(0x964b39), hex(0xad6048), hex(0xc47b5e)};
const Ramp kLeaf = {hex(0x0f2218), hex(0x16311d), hex(0x1f4323), hex(0x2c5829), hex(0x3d6f30), hex(0x55883a), hex(0x74a247), hex(0x9abd5c)};
const Ramp kGold = {hex(0x4a2c10), hex(0x734714), hex(0x9c661c), hex(0xc48b2a), hex(0xe0b142), hex(0xf2d46e), hex(0xfff0b4)};
const Ramp kRed = {hex(0x2e0c14), hex(0x50141c), hex(0x7a1e24), hex(0xa42a2a), hex(0xc8443a), hex(0xe26a50), hex(0xf49a78)};
const Ramp kBlue = {hex(0x121632), hex(0x1a2352), hex(0x223478), hex(0x2d4b9c), hex(0x3f68ba), hex(0x5e8cd2), hex(0x8ab2e6), hex(0xc4dcf6)};
const Ramp kPurple = {hex(0x1e1030), hex(0x2f184a), hex(0x45246a), hex(0x5e348a), hex(0x7a4ca8), hex(0x9a6cc4), hex(0xbe98dc)};
const Ramp kSkin = {hex(0x4a2626), hex(0x7a4236), hex(0xa8644a), hex(0xcc8a62), hex(0xe6ae82), hex(0xf6d0a8)};
const Ramp kParch = {hex(0x5a4230), hex(0x7e6244), hex(0xa3845c), hex(0xc2a578), hex(0xdac094), hex(0xeadaae), hex(0xf6ecd0)};
const Ramp kIron = {hex(0x14141c), hex(0x23242e), hex(0x363844), hex(0x4c505c), hex(0x676c78), hex(0x8a909a), hex(0xb6bcc4)};
const Ramp kBone = {hex(0x4a4038), hex(0x75695a), hex(0x9e917c), hex(0xc2b69c), hex(0xe0d6bc), hex(0xf6f0dc)};
const Ramp kTeal = {hex(0x0e2a30), hex(0x14404a), hex(0x1c5a64), hex(0x27767c), hex(0x3a9492), hex(0x5cb4a8), hex(0x90d4c2)};
const Ramp kIce = {hex(0x1a2a44), hex(0x27426a), hex(0x3a5e8e), hex(0x5680b0), hex(0x7ea6cc), hex(0xaacce4), hex(0xdcf0fa)};
const Ramp kSlime = {hex(0x1c2a12), hex(0x2c4216), hex(0x3f5e1a), hex(0x5a7e22), hex(0x7ca030), hex(0xa4c448), hex(0xd0e27a)};

// Sixteen different thresholds, 0/16 to 15/16, placed so that neighbours differ strongly. ramp_at
// uses them to decide which pixels of a patch tip over to the next ramp entry first.
const float kBayer4[4][4] = {{0 / 16.f, 8 / 16.f, 2 / 16.f, 10 / 16.f},
                             {12 / 16.f, 4 / 16.f, 14 / 16.f, 6 / 16.f},
                             {3 / 16.f, 11 / 16.f, 1 / 16.f, 9 / 16.f},
                             {15 / 16.f, 7 / 16.f, 13 / 16.f, 5 / 16.f}};

// The pattern repeats every four pixels. The 32-pixel tile is a multiple of that, so the dither
// runs on unbroken from one tile to the next.
float bayer(int x, int y) { return kBayer4[y & 3][x & 3]; }

// Picks a ramp entry for a level in [0,1]; `dither` in [0,1] says how much of the
// step between two entries is spread as an ordered pattern instead of a hard band.
Col ramp_at(const Ramp& r, float v, int x, int y, float dither = 0.5f) {
  // Rounds the level to the nearest entry after nudging it by the pixel's threshold. With 8
  // entries, v = 0.5 and dither 0.5, f is 4.0 plus a nudge from -0.25 to about 0.22: pixels whose
  // threshold is below 8/16 take entry 3 and the others entry 4, an even mix. With dither 0 the
  // bands are hard.
  float f = clamp01(v) * (r.size() - 1) + 0.5f + (bayer(x, y) - 0.5f) * dither;
  int i = static_cast<int>(std::floor(f));
  i = std::max(0, std::min(static_cast<int>(r.size()) - 1, i));
  return r[static_cast<size_t>(i)];
}

// Like ramp_at without light or dither: the entry is named directly, and an index off either end
// gives the end entry.
Col ramp_i(const Ramp& r, int i) {
  i = std::max(0, std::min(static_cast<int>(r.size()) - 1, i));
  return r[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------------------
// Deterministic noise

uint32_t hash32(uint32_t x) {
  // Alternating shifts and odd multiplications, all in wrapping unsigned arithmetic, so a change
  // in one input bit spreads over the whole word and the result is the same on every run.
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t hash2(int x, int y, uint32_t seed) {
  // y is hashed together with the seed before x is folded in, so swapping x and y gives a
  // different value. The casts to unsigned make negative coordinates usable.
  return hash32(static_cast<uint32_t>(x) * 0x9e3779b1u ^ hash32(static_cast<uint32_t>(y) * 0x85ebca77u ^ seed));
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th. The result can
// be 0 but stays below 1.
float h01(int x, int y, uint32_t seed) { return (hash2(x, y, seed) >> 8) / 16777216.0f; }

// The remainder of a negative number is negative in C++, so the period is added and the remainder
// taken again: -1 with period 32 gives -1, then 31. A period of 0 means no wrapping and returns v
// as it is.
int wrapi(int v, int p) { return p > 0 ? ((v % p) + p) % p : v; }

// An S-curve from 0 to 1 that is flat at both ends, so the noise shows no creases along the
// lattice lines.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a unit lattice; with period > 0 it repeats every `period` units,
// which is what makes tiles join without seams.
float vnoise2(float x, float y, int px, int py, uint32_t seed) {
  // The lattice cell the point lies in, by floor so that negative coordinates also round
  // downwards. The four corner values are then mixed, first along x and then along y.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = smooth(x - x0), fy = smooth(y - y0);
  // Wrapping happens on the lattice indices. A tile that samples x / 8 spans 4 units over 32
  // pixels, so with period 4 the corner at index 4 is the one at index 0, and the right edge leads
  // into the left one.
  auto v = [&](int i, int j) { return h01(wrapi(i, px), wrapi(j, py), seed); };
  float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * fx;
  float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

float vnoise(float x, float y, int period, uint32_t seed) { return vnoise2(x, y, period, period, seed); }

float fbm(float x, float y, int period, int octaves, uint32_t seed) {
  // Sums layers of noise, each with twice the detail and half the strength of the one before.
  // Dividing by the summed strengths keeps the result between 0 and 1 whatever the number of
  // octaves; with three they add up to 0.875.
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * vnoise(x, y, period, seed + 101u * o);
    norm += amp;
    x *= 2;
    y *= 2;
    // Doubling the coordinates doubles the span in lattice units, so the period must double with
    // them or the finer layers would not meet at the tile's edge. A period of 0 stays 0 and the
    // noise does not repeat.
    if (period) period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Cellular noise: distances to the nearest and second nearest jittered point.
struct Cell {
  // f1 is never greater than f2. Their difference falls to zero on the border between two cells,
  // and the tiles use a small difference to find joints and cracks.
  float f1, f2;
  // Taken from the wrapped cell coordinates, so a cell cut by the tile's edge has the same id, and
  // hence the same shade, on both sides.
  int id;
  float px, py;  // nearest point
};

// Each lattice square owns one point, shifted from the square's middle by at most half of `jitter`
// along each axis. The squares up to two away on every side are searched for the two nearest
// points.
Cell voronoi(float x, float y, int period, uint32_t seed, float jitter = 0.8f) {
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cell c{1e9f, 1e9f, 0, 0, 0};
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      int gx = cx + i, gy = cy + j;
      // The wrapped square chooses the random shift, while the point itself keeps its unwrapped
      // place. That makes the pattern repeat and still gives true distances, and a true direction
      // to px and py, next to the tile's edge.
      int wx = wrapi(gx, period), wy = wrapi(gy, period);
      float px = gx + 0.5f + (h01(wx, wy, seed) - 0.5f) * jitter;
      float py = gy + 0.5f + (h01(wx, wy, seed ^ 0x5bd1e995u) - 0.5f) * jitter;
      float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < c.f1) {
        // The former nearest point becomes the second nearest. Without this step f2 would miss it,
        // and the borders found from f2 - f1 would be wrong.
        c.f2 = c.f1;
        c.f1 = d;
        c.id = wy * 1000 + wx;
        c.px = px;
        c.py = py;
      } else if (d < c.f2) {
        c.f2 = d;
      }
    }
  return c;
}

// Our own fixed-seed generator (splitmix64).
struct Rng {
  // The whole state. Each draw advances it, so the order of draws is part of a picture: adding or
  // removing one shifts all later values from the same generator and changes everything drawn from
  // them.
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // The top 24 bits as a float from 0 up to, but not including, 1.
  float unit() { return (next() >> 40) / 16777216.0f; }
  float range(float a, float b) { return a + (b - a) * unit(); }
  // Both ends are included: irange(2, 3) gives 2 or 3. b must not be less than a, since b = a - 1
  // would make the divisor zero.
  int irange(int a, int b) { return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1)); }
};

// ---------------------------------------------------------------------------
// Drawing

void rect(Img& im, int x, int y, int w, int h, Col c) {
  // A width or height of zero or less draws nothing, and parts off the picture are dropped by
  // set().
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) im.set(i, j, c);
}

void line(Img& im, int x0, int y0, int x1, int y1, Col c) {
  // Integer line stepping. dy is kept negative so that one error term serves both axes, and both
  // tests below may fire in one round, which makes a diagonal step. From 0,0 to 4,2 it sets 0,0,
  // then 1,1, 2,1, 3,2 and 4,2.
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    im.set(x0, y0, c);
    // Tested after drawing, so both end points are set and a line of zero length still gives one
    // pixel.
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Calls f(x, y, u, v) for every pixel whose centre lies in the ellipse; u, v are
// the pixel's position in the ellipse's own frame, -1..1.
template <class F>
void each_ellipse(float cx, float cy, float rx, float ry, F f) {
  // A box that surely holds the ellipse. It may reach off the picture or below zero, so f has to
  // cope with such coordinates; set() and blend() ignore them and set_wrap() carries them to the
  // other side.
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measures from the pixel's centre, which makes a shape centred on 16 cover columns 15 and
      // 16 alike instead of leaning to one side.
      float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
      if (u * u + v * v <= 1.0f) f(x, y, u, v);
    }
}

void ellipse(Img& im, float cx, float cy, float rx, float ry, Col c) {
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float, float) { im.set(x, y, c); });
}

void ellipse_blend(Img& im, float cx, float cy, float rx, float ry, Col c, float k = 1) {
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float, float) { im.blend(x, y, c, k); });
}

// A lit dome: light comes from the upper left, as everywhere in the game.
float dome_light(float u, float v) {
  // Treats u, v as a point on a half ball seen from above and recovers its height z. The max keeps
  // the root real for points outside the unit circle, which some callers pass.
  float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  // The slope's agreement with a light direction of about unit length. The middle of the dome gets
  // 0.70, the upper left more, and the lower right rim is negative and clamps to 0.
  return clamp01(u * lx + v * ly + z * lz);
}

void shade_ellipse(Img& im, float cx, float cy, float rx, float ry, const Ramp& r, float lo = 0.1f, float hi = 1.0f,
                   float dither = 0.6f) {
  // Squeezes the light into lo..hi, so a caller can keep a part dim with a low `hi` or lift its
  // shadows with a higher `lo`.
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
    im.set(x, y, ramp_at(r, lo + (hi - lo) * dome_light(u, v), x, y, dither));
  });
}

bool in_poly(const std::vector<float>& p, float x, float y) {
  bool in = false;
  // The list holds x and y in turn, two floats to a corner, and the last corner joins the first by
  // itself.
  size_t n = p.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    // Counts the edges that lie to the right of the point; an odd number means inside. The first
    // test also rules out level edges, whose yj - yi would make the division fail.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Finds the corners' bounding box, then tests the centre of each pixel in it. With an empty list
// the box stays inside out and nothing is visited. As with each_ellipse, f may be given pixels off
// the picture.
template <class F>
void each_poly(const std::vector<float>& p, F f) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i < p.size(); i += 2) {
    x0 = std::min(x0, p[i]);
    x1 = std::max(x1, p[i]);
    y0 = std::min(y0, p[i + 1]);
    y1 = std::max(y1, p[i + 1]);
  }
  for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x)
      if (in_poly(p, x + 0.5f, y + 0.5f)) f(x, y);
}

void poly(Img& im, const std::vector<float>& p, Col c) {
  each_poly(p, [&](int x, int y) { im.set(x, y, c); });
}

// Fills a polygon, choosing each pixel's level with `lv(x, y)`.
template <class F>
void poly_shade(Img& im, const std::vector<float>& p, const Ramp& r, F lv, float dither = 0.5f) {
  // lv receives the pixel's whole-number position in the picture, not one relative to the shape,
  // so the callers' formulas subtract their own centre.
  each_poly(p, [&](int x, int y) { im.set(x, y, ramp_at(r, lv(static_cast<float>(x), static_cast<float>(y)), x, y, dither)); });
}

// Unlike in poly_shade, lv receives the position within the ellipse, -1 to 1 on both axes, so a
// formula works unchanged at any size or place.
template <class F>
void ellipse_shade(Img& im, float cx, float cy, float rx, float ry, const Ramp& r, F lv, float dither = 0.5f) {
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) { im.set(x, y, ramp_at(r, lv(u, v), x, y, dither)); });
}

// A thick stroke with round ends, its width changing from w0 to w1.
void stroke(Img& im, float x0, float y0, float x1, float y1, float w0, float w1, Col c) {
  float len = std::hypot(x1 - x0, y1 - y0);
  // One disc per half pixel of length, close enough to merge into a smooth stroke. A length of 10
  // gives 20 steps; the minimum of one keeps the division below valid when both ends coincide.
  int steps = std::max(1, static_cast<int>(len * 2));
  for (int s = 0; s <= steps; ++s) {
    float t = static_cast<float>(s) / steps;
    // w0 and w1 are full widths, so half of the interpolated one is the disc's radius.
    float r = (w0 + (w1 - w0) * t) * 0.5f;
    ellipse(im, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, c);
  }
}

// A one-pixel outline around everything opaque.
void outline(Img& im, Col c, bool corners = false) {
  // Neighbours are read from the untouched copy. Reading the picture being drawn would treat fresh
  // outline pixels as part of the shape, and the line would spread across the picture.
  Img src = im;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      if (src.solid(x, y)) continue;
      // The line goes into pixels outside the shape, so the shape keeps its size and grows by one
      // pixel all round. A shape that touches the picture's border has no room for a line there.
      bool edge = src.solid(x - 1, y) || src.solid(x + 1, y) || src.solid(x, y - 1) || src.solid(x, y + 1);
      if (corners)
        edge = edge || src.solid(x - 1, y - 1) || src.solid(x + 1, y - 1) || src.solid(x - 1, y + 1) ||
               src.solid(x + 1, y + 1);
      if (edge) im.set(x, y, c);
    }
}

void blit(Img& dst, const Img& src, int dx, int dy) {
  // Copies clear pixels too, erasing what lay beneath. That suits filling cells of a sheet;
  // blit_over is the one for laying an object over something.
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) dst.set(dx + x, dy + y, src.get(x, y));
}

void blit_over(Img& dst, const Img& src, int dx, int dy, float k = 1) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) dst.blend(dx + x, dy + y, src.get(x, y), k);
}

Img flip_h(const Img& src) {
  Img out(src.w, src.h);
  // Column 0 lands on w - 1 and the other way round, so with a 32-pixel picture column 5 goes to
  // 26.
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) out.set(src.w - 1 - x, y, src.get(x, y));
  return out;
}

// Soft shadow on the ground under an object.
void ground_shadow(Img& im, float cx, float cy, float rx, float ry, float k = 0.45f) {
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
    // The squared distance from the middle. Inside 0.55 the shadow has its full strength k,
    // outside 0.6 of it: with the default 0.45 the rim gets 0.27.
    float d = u * u + v * v;
    im.blend(x, y, hex(0x0a0610), k * (d < 0.55f ? 1.0f : 0.6f));
  });
}

// A soft radial glow, strongest at the centre.
void glow(Img& im, float cx, float cy, float r, Col c, float k = 1) {
  each_ellipse(cx, cy, r, r, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    // Falls off with the square of the distance to the rim, so half-way out a quarter of k is left
    // and at the rim nothing, which hides the circle's edge.
    float a = (1 - d) * (1 - d) * k;
    im.blend(x, y, c, a);
  });
}

// ---------------------------------------------------------------------------
// Text with our font

int text_width(const std::string& s, int scale) { return static_cast<int>(s.size()) * 8 * scale; }

void text(Img& im, int x, int y, const std::string& s, int scale, Col c) {
  for (size_t k = 0; k < s.size(); ++k)
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if (font8x8::lit(s[k], gx, gy)) rect(im, x + (static_cast<int>(k) * 8 + gx) * scale, y + gy * scale, scale, scale, c);
}

void text_shadow(Img& im, int x, int y, const std::string& s, int scale, Col c, Col shadow) {
  // The shadow falls half a font pixel down and right, but at least one picture pixel: 1 for
  // scales 1 to 3, 2 for scale 4. It is drawn first so the letters cover it.
  int d = std::max(1, scale / 2);
  text(im, x + d, y + d, s, scale, shadow);
  text(im, x, y, s, scale, c);
}

void text_centered(Img& im, int cx, int y, const std::string& s, int scale, Col c, Col shadow = kClear) {
  int x = cx - text_width(s, scale) / 2;
  if (shadow.a) text_shadow(im, x, y, s, scale, c, shadow);
  else text(im, x, y, s, scale, c);
}

// Big letters: the 8x8 glyph scaled by k with its stair-steps smoothed into
// diagonals (outer corners cut, inner corners filled), so large words look drawn
// rather than blown up.
// Big text is set proportionally: each glyph's inked columns, then `gap`
// clear font pixels (a space is four pixels wide).
struct GlyphSpan {
  int first, width;
};

GlyphSpan glyph_span(char c) {
  // Scans for the outermost inked columns. They start inside out, and if nothing is lit, as for a
  // space, hi stays -1 and the blank width of 4 is returned.
  int lo = 8, hi = -1;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (font8x8::lit(c, x, y)) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return hi < 0 ? GlyphSpan{0, 4} : GlyphSpan{lo, hi - lo + 1};
}

int big_text_width(const std::string& s, int k, int gap) {
  int cols = 0;
  // The gap goes between letters only, not after the last. Widths of 5, 3 and 5 with gap 1 come to
  // 15 font pixels, and k then scales that to picture pixels.
  for (size_t i = 0; i < s.size(); ++i) cols += glyph_span(s[i]).width + (i + 1 < s.size() ? gap : 0);
  return cols * k;
}

Img big_text_mask(const std::string& s, int k, int gap) {
  int cols = big_text_width(s, 1, gap);
  int w = cols * k, h = 8 * k;
  // No margin is left round the letters: the mask is exactly as wide as big_text_width says, which
  // is what lets callers centre the words with that function.
  Img m(w, h);
  // Lay the glyphs out on a grid of font pixels first.
  std::vector<uint8_t> grid(static_cast<size_t>(cols) * 8, 0);
  int at = 0;
  for (char c : s) {
    GlyphSpan g = glyph_span(c);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < g.width; ++x)
        if (font8x8::lit(c, g.first + x, y)) grid[static_cast<size_t>(y) * cols + at + x] = 1;
    at += g.width + gap;
  }
  // Places outside the grid count as unlit, so the outer corners of strokes at the mask's edge are
  // rounded like any others.
  auto lit = [&](int gx, int gy) {
    return gx >= 0 && gy >= 0 && gx < cols && gy < 8 && grid[static_cast<size_t>(gy) * cols + gx];
  };
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < cols; ++gx) {
      bool on = lit(gx, gy);
      for (int py = 0; py < k; ++py)
        for (int px = 0; px < k; ++px) {
          // Position inside the block, -1..1, and which corner we are nearest.
          float u = (px + 0.5f) / k, v = (py + 0.5f) / k;
          // Each block has four quarters, and each quarter looks only at the two neighbouring
          // blocks it touches, to its left or right and above or below.
          int sx = u < 0.5f ? -1 : 1, sy = v < 0.5f ? -1 : 1;
          float cu = sx < 0 ? u : 1 - u, cv = sy < 0 ? v : 1 - v;  // distance to that corner
          bool nx = lit(gx + sx, gy), ny = lit(gx, gy + sy);
          bool fill = on;
          // Cuts a lit block's corner where both of those neighbours are unlit. At k = 4 this
          // takes one pixel from each such corner and at k = 9 ten; at k = 2 the nearest pixel
          // gives exactly 0.5, so small words keep square corners.
          if (on && !nx && !ny && cu + cv < 0.5f) fill = false;
          // The reverse: a small triangle is filled into an unlit block where the two neighbours
          // meet, which turns a stair-step into a slope.
          if (!on && nx && ny && cu + cv < 0.5f) fill = true;
          if (fill) m.set(gx * k + px, gy * k + py, Col{255, 255, 255, 255});
        }
    }
  return m;
}

// Draws big letters filled with a vertical ramp, outlined and shadowed.
void big_text(Img& im, int x, int y, const std::string& s, int k, const Ramp& fill, Col edge, int edge_w, Col shadow,
              int shadow_d, int gap = 1, int bold = 0) {
  Img m = big_text_mask(s, k, gap);
  // Thickens the letters themselves. Passes with and without corner neighbours alternate so that
  // the growth stays roughly round, neither a diamond nor a square.
  for (int i = 0; i < bold; ++i) outline(m, Col{255, 255, 255, 255}, i % 2 == 1);
  // Thicken the mask for the outline.
  Img o = m;
  for (int i = 0; i < edge_w; ++i) outline(o, Col{255, 255, 255, 255}, i % 2 == 1);
  // Three layers from the back: shadow, edge, fill. The shadow is blended once per pixel of the
  // finished mask, so a see-through shadow has an even tone even where letters are thick.
  for (int j = 0; j < o.h; ++j)
    for (int i = 0; i < o.w; ++i)
      if (o.solid(i, j)) im.blend(x + i + shadow_d, y + j + shadow_d, shadow);
  for (int j = 0; j < o.h; ++j)
    for (int i = 0; i < o.w; ++i)
      if (o.solid(i, j)) im.set(x + i, y + j, edge);
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      if (!m.solid(i, j)) continue;
      float v = 1.0f - static_cast<float>(j) / m.h;
      // A bright rim where the stroke meets the outline at its top.
      bool top = !m.solid(i, j - 1) || !m.solid(i, j - 2);
      bool bottom = !m.solid(i, j + 1);
      // Light falls from the top of the word to its foot. In the top row the sum is 0.15 + 0.8 +
      // 0.25 = 1.2, which ramp_at clamps to the brightest entry; the last row of a stroke loses
      // 0.2.
      float lv = 0.15f + 0.8f * v + (top ? 0.25f : 0) - (bottom ? 0.2f : 0);
      im.set(x + i, y + j, ramp_at(fill, lv, i, j, 0.8f));
    }
}


// ---------------------------------------------------------------------------
// Ground tiles (values 0..31): opaque, 32x32, and every one repeats without a
// seam, because rooms are carpeted with them.

constexpr int T = 32;

// For marks on tiles that repeat: whatever crosses an edge reappears at the opposite one, so a
// pebble or crack is whole when two copies of the tile meet.
void set_wrap(Img& t, int x, int y, Col c) { t.set(wrapi(x, t.w), wrapi(y, t.h), c); }
void blend_wrap(Img& t, int x, int y, Col c, float k = 1) { t.blend(wrapi(x, t.w), wrapi(y, t.h), c, k); }

template <class F>
void each_px(int w, int h, F f) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f(x, y);
}

struct Block {
  int x0, y0, x1, y1;  // half-open; may reach past the tile and wrap
};

struct BlockHit {
  // An id of -1 means that no block covers the pixel. lx and ly count from the block's own
  // top-left corner, and bw and bh are its size, so a caller can tell how near a pixel is to each
  // side.
  int id = -1, lx = 0, ly = 0, bw = 0, bh = 0;
};

BlockHit find_block(const std::vector<Block>& bs, int x, int y) {
  // Tries the pixel and its eight copies one tile away against each block, and the first match
  // wins. For the block from -6 to 9, pixel 28 fits as 28 - 32 = -4 and gets lx = 2, so a block
  // hanging over the left edge continues on the right.
  for (size_t i = 0; i < bs.size(); ++i)
    for (int oy : {0, -T, T})
      for (int ox : {0, -T, T}) {
        int X = x + ox, Y = y + oy;
        const Block& b = bs[i];
        if (X >= b.x0 && X < b.x1 && Y >= b.y0 && Y < b.y1)
          return BlockHit{static_cast<int>(i), X - b.x0, Y - b.y0, b.x1 - b.x0, b.y1 - b.y0};
      }
  return BlockHit{};
}

// Bricks in running bond: rows of height bh, bricks bw wide, each row shifted.
std::vector<Block> bond(int bw, int bh, const std::vector<int>& shifts) {
  std::vector<Block> out;
  int row = 0;
  for (int y = 0; y < T; y += bh, ++row) {
    int s = shifts[static_cast<size_t>(row) % shifts.size()];
    // Starts one brick to the left of the shift and keeps only bricks that touch the tile. With bw
    // 16 and shift 8 that gives -8, 8 and 24. The first and last are the same brick seen from both
    // edges, and find_block settles on the first for both halves, so they share one shade.
    for (int x = s - bw; x < T + s; x += bw)
      if (x < T && x + bw > 0) out.push_back(Block{x, y, x + bw, y + bh});
  }
  return out;
}

// Masonry: every block bevelled (lit top-left rim, shaded bottom-right rim),
// joints along each block's top and left side, a mottled face.
struct Masonry {
  const Ramp* ramp;
  // base is the face's level, spread how far blocks differ from one another, grain the mottling
  // within a block, all in ramp_at's 0..1. The structure is filled by position in the tile
  // functions, so the order of these fields matters.
  float base = 0.5f, spread = 0.15f, grain = 0.25f;
  int rim = 1;
  float joint = 0.05f;
  uint32_t seed = 1;
};

void masonry(Img& t, const std::vector<Block>& blocks, const Masonry& m) {
  each_px(T, T, [&](int x, int y) {
    BlockHit b = find_block(blocks, x, y);
    // Column 0 and row 0 of each block are its joint, so neighbours are parted by one line, not
    // two. Pixels under no block get the joint's tone as well.
    if (b.id < 0 || b.lx == 0 || b.ly == 0) {
      t.set(x, y, ramp_at(*m.ramp, m.joint + 0.06f * h01(x, y, m.seed + 3), x, y, 0.3f));
      return;
    }
    // One random value per block, spread evenly around the base. With base 0.55 and spread 0.09
    // the faces lie between 0.46 and 0.64.
    float v = m.base + (h01(b.id, 7, m.seed) - 0.5f) * 2 * m.spread;
    v += (fbm(x / 8.0f, y / 8.0f, 4, 3, m.seed + 11) - 0.5f) * m.grain;
    // Column and row 0 are already taken by the joint, so this lights 1 to rim. Wide rims get 0.21
    // instead of 0.13, which is what makes the walls stand out from the floors.
    if (b.lx <= m.rim || b.ly <= m.rim) v += 0.13f + (m.rim > 1 ? 0.08f : 0);
    if (b.lx >= b.bw - m.rim || b.ly >= b.bh - m.rim) v -= 0.17f;
    // One value per pixel gives both kinds of grit: about 7 in 100 pixels darker and 4 in 100
    // lighter, and no pixel is both.
    float sp = h01(x, y, m.seed + 5);
    if (sp > 0.93f) v -= 0.1f;
    if (sp < 0.04f) v += 0.08f;
    t.set(x, y, ramp_at(*m.ramp, v, x, y, 0.55f));
  });
}

// A crack: a wandering dark line with a lit lip under it.
void crack(Img& t, Rng& r, int x, int y, int len, const Ramp& ramp) {
  // Starts in a random direction, and small random turns then make the line wander. All cracks on
  // a tile draw from the caller's generator, so the number and length of the earlier ones affect
  // the later ones.
  float dx = r.range(-1, 1), dy = r.range(-1, 1);
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  for (int i = 0; i < len; ++i) {
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    set_wrap(t, ix, iy, ramp[0]);
    // About half of the steps get a light pixel diagonally below, which reads as the far lip
    // catching light. The index is just past the middle of the ramp, 5 of 8 entries or 3 of 5, so
    // the ramp needs at least three.
    if (r.unit() < 0.5f) set_wrap(t, ix + 1, iy + 1, ramp[ramp.size() / 2 + 1]);
    dx += r.range(-0.6f, 0.6f);
    dy += r.range(-0.6f, 0.6f);
    // Scales the direction back to about one pixel per step; otherwise the random turns would add
    // up and leave holes in the line. The small addition keeps the division defined if both parts
    // cancel out.
    float n = std::hypot(dx, dy) + 1e-3f;
    dx /= n;
    dy /= n;
    fx += dx;
    fy += dy;
    // Side branches are a third as long and only lines longer than 6 may have them, so the
    // recursion soon ends: 26 can branch into 8 and 8 into 2, which goes no further.
    if (r.unit() < 0.12f && len > 6) crack(t, r, ix, iy, len / 3, ramp);
  }
}

void moss(Img& t, uint32_t seed, float amount) {
  each_px(T, T, [&](int x, int y) {
    float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed);
    // `amount` sets how far down the noise counts as moss, a larger one covering more. Other
    // pixels keep the masonry drawn before, so this must run after the stones.
    if (n > 1.0f - amount) {
      // The level rises with the distance above the threshold, so patches are dark at the edge and
      // lighter in the middle.
      float v = 0.25f + (n - (1.0f - amount)) * 2.2f + (h01(x, y, seed) - 0.5f) * 0.2f;
      t.set(x, y, ramp_at(kGrass, v, x, y, 0.7f));
    }
  });
}

void pebble(Img& t, float cx, float cy, float rx, float ry, const Ramp& ramp) {
  // The shadow goes first, pushed down and to the right, and the stone then covers all but a
  // crescent of it. Both wrap, so pebbles may sit on an edge.
  each_ellipse(cx + 0.7f, cy + 0.8f, rx, ry, [&](int x, int y, float, float) { blend_wrap(t, x, y, hex(0x140c10), 0.35f); });
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
    set_wrap(t, x, y, ramp_at(ramp, 0.25f + 0.75f * dome_light(u, v), x, y, 0.4f));
  });
}

void tile_threshold(Img& t) {
  // One big worn sill stone framed by a dark joint and an inlaid border line.
  each_px(T, T, [&](int x, int y) {
    // Distance to the nearest side, 0 on the outermost ring. The sill's joint, bevel and inlaid
    // line are each one ring of it.
    int e = std::min(std::min(x, y), std::min(T - 1 - x, T - 1 - y));
    float cx = (x - 15.5f) / 16, cy = (y - 15.5f) / 16;
    // Full in the middle and gone towards the corners, so the stone looks polished where feet
    // cross it.
    float wear = clamp01(1 - (cx * cx * 1.6f + cy * cy * 1.6f));
    float v = 0.62f + 0.16f * wear + (fbm(x / 8.0f, y / 8.0f, 4, 3, 77) - 0.5f) * 0.18f;
    if (e == 0) v = 0.1f;
    else if (e == 1) v = (x == 1 || y == 1) && x < T - 2 && y < T - 2 ? 0.95f : 0.45f;
    else if (e == 4) v -= 0.22f;
    else if (e == 5) v += 0.06f;
    t.set(x, y, ramp_at(kFlag, v, x, y, 0.5f));
  });
  // Two worn footsteps of lighter stone in the middle.
  for (int i = 0; i < 2; ++i)
    each_ellipse(12.0f + i * 8, 14.0f + i * 4, 2.5f, 3.5f,
                 [&](int x, int y, float, float) { t.set(x, y, ramp_at(kFlag, 0.86f, x, y, 0.8f)); });
}

void tile_flags(Img& t, uint32_t seed, int cracks) {
  // The eight stones fill the tile between them. The one starting at -6 also covers columns 26 to
  // 31 by wrapping, which hides where one tile ends.
  std::vector<Block> b = {{0, 0, 13, 11},  {13, 0, 32, 11},  {-6, 11, 9, 22}, {9, 11, 19, 22},
                          {19, 11, 26, 22}, {0, 22, 12, 32},  {12, 22, 24, 32}, {24, 22, 32, 32}};
  // An odd seed picks a second layout, so plain flags (seed 2) and the cracked and mossy ones (3
  // and 13) do not share their joints.
  if (seed & 1) b = {{0, 0, 18, 9},  {18, 0, 32, 9},   {-4, 9, 10, 21}, {10, 9, 28, 21},
                     {0, 21, 9, 32}, {9, 21, 22, 32}, {22, 21, 32, 32}};
  masonry(t, b, Masonry{&kFlag, 0.55f, 0.09f, 0.22f, 1, 0.08f, seed});
  Rng r(seed * 31 + 7);
  for (int i = 0; i < cracks; ++i) crack(t, r, r.irange(2, 29), r.irange(2, 29), r.irange(5, 10), kFlag);
}

void tile_dirt(Img& t, uint32_t seed) {
  each_px(T, T, [&](int x, int y) {
    // Broad noise makes the patches and a separate value per pixel the grit, darker for a tenth of
    // the pixels and lighter for a few. tile_sand is built in the same way.
    float v = 0.45f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.55f;
    float s = h01(x, y, seed + 1);
    if (s > 0.9f) v -= 0.12f;
    if (s < 0.06f) v += 0.12f;
    t.set(x, y, ramp_at(kDirt, v, x, y, 0.7f));
  });
  Rng r(seed);
  for (int i = 0; i < 6; ++i) pebble(t, r.range(0, 32), r.range(0, 32), r.range(1.0f, 2.2f), r.range(0.8f, 1.5f), kStone);
}

void tile_grass(Img& t, uint32_t seed, int flowers) {
  each_px(T, T, [&](int x, int y) {
    float v = 0.45f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.5f;
    t.set(x, y, ramp_at(kGrass, v, x, y, 0.8f));
  });
  Rng r(seed);
  for (int i = 0; i < 90; ++i) {
    int x = r.irange(0, 31), y = r.irange(0, 31);
    bool light = r.unit() < 0.6f;
    int len = r.irange(2, 3);
    // A dark pixel at the root lifts the blade off the ground. The blade then grows upwards, and
    // on odd counts its tip leans one pixel to the right.
    set_wrap(t, x, y + 1, kGrass[1]);
    for (int k = 0; k < len; ++k) set_wrap(t, x + (k == len - 1 && (i & 1) ? 1 : 0), y - k, light ? kGrass[6] : kGrass[2]);
  }
  const Col petals[] = {hex(0xf6f0dc), hex(0xf2d46e), hex(0xe890b0), hex(0x9cc0f0)};
  for (int i = 0; i < flowers; ++i) {
    int x = r.irange(0, 31), y = r.irange(0, 31);
    Col c = petals[i % 4];
    set_wrap(t, x, y + 2, kGrass[1]);
    set_wrap(t, x - 1, y, c);
    set_wrap(t, x + 1, y, c);
    set_wrap(t, x, y - 1, c);
    // The lower petal is mixed a third of the way to ink so the flower seems to tilt towards the
    // light. The yellow heart is set last, over the middle of the petals.
    set_wrap(t, x, y + 1, lerp(c, kInk, 0.3f));
    set_wrap(t, x, y, hex(0xf2b030));
  }
}

void tile_planks(Img& t, uint32_t seed) {
  // Where the boards of each row meet. They differ from row to row, so no joint runs straight up
  // through the floor.
  const int seams[4] = {21, 6, 27, 13};
  each_px(T, T, [&](int x, int y) {
    int row = y / 8, ly = y % 8;
    // Columns to the right of the row's joint, wrapped. In row 0 the joint is at 21: there lx is 0
    // and dark, column 22 is 1 and lit, and column 20 wraps to 31 and is shaded.
    int lx = wrapi(x - seams[row], T);
    float v = 0.5f + (h01(row, 3, seed) - 0.5f) * 0.16f;
    // The noise is stretched to 8 pixels along the board and about one across it, which gives long
    // fibres. The row is added to the seed so that boards do not repeat each other's grain.
    v += (vnoise2(x / 8.0f, y * 0.9f, 4, 29, seed + row) - 0.5f) * 0.3f;
    // Two whole waves over the tile's width, so this ripple meets itself at the left and right
    // edges.
    v += 0.05f * std::sin((x + row * 11) * 6.2831853f / 32 * 2 + ly);
    if (ly == 0) v = 0.05f;
    else if (ly == 1) v += 0.16f;
    else if (ly == 7) v -= 0.2f;
    if (lx == 0) v = 0.08f;
    else if (lx == 1) v += 0.12f;
    else if (lx == T - 1) v -= 0.18f;
    t.set(x, y, ramp_at(kWood, v, x, y, 0.5f));
  });
  // Nail heads beside each seam, and a knot.
  for (int row = 0; row < 4; ++row)
    for (int side : {-2, 3}) {
      // A nail on each side of the joint, half-way up the 8-pixel board, with a lighter pixel
      // above it for the head.
      int x = wrapi(seams[row] + side, T), y = row * 8 + 4;
      set_wrap(t, x, y, kIron[1]);
      set_wrap(t, x, y - 1, kIron[4]);
    }
  each_ellipse(9, 19.5f, 2.5f, 1.4f, [&](int x, int y, float u, float v) {
    float d = u * u + v * v;
    t.set(x, y, d < 0.3f ? kWood[1] : kWood[3]);
  });
}

void tile_cave(Img& t, uint32_t seed) {
  each_px(T, T, [&](int x, int y) {
    Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.9f);
    float v = 0.42f + (h01(c.id, 1, seed) - 0.5f) * 0.2f;
    // The pixel's place relative to its stone's centre, scaled so the stone fills roughly -1 to 1.
    // The next line clamps each part while keeping its sign, and dome_light then rounds the stone.
    float u = (x / 8.0f - c.px) * 1.6f, w = (y / 8.0f - c.py) * 1.6f;
    v += (dome_light(clamp01(std::fabs(u)) * (u < 0 ? -1 : 1), clamp01(std::fabs(w)) * (w < 0 ? -1 : 1)) - 0.5f) * 0.3f;
    v += (fbm(x / 4.0f, y / 4.0f, 8, 2, seed + 3) - 0.5f) * 0.2f;
    // A small difference between the two nearest centres means a border. The narrow band there
    // becomes a crack, and the wider one around it a soft shade.
    if (c.f2 - c.f1 < 0.07f) v = 0.12f;
    else if (c.f2 - c.f1 < 0.14f) v -= 0.12f;
    t.set(x, y, ramp_at(kStone, v * 0.82f, x, y, 0.6f));
  });
  Rng r(seed);
  for (int i = 0; i < 4; ++i) pebble(t, r.range(0, 32), r.range(0, 32), r.range(0.8f, 1.6f), r.range(0.7f, 1.2f), kStone);
}

void tile_checker(Img& t) {
  each_px(T, T, [&](int x, int y) {
    int cx = x / 16, cy = y / 16, lx = x % 16, ly = y % 16;
    bool light = ((cx + cy) & 1) == 0;
    const Ramp& r = light ? kBone : kStone;
    float v = light ? 0.62f : 0.42f;
    // Noise crosses 0.5 along thin winding contours, so taking only values very near it gives
    // veins rather than spots. Light and dark squares use different seeds.
    float vein = std::fabs(fbm(x / 8.0f, y / 8.0f, 4, 3, light ? 41 : 42) - 0.5f);
    if (vein < 0.03f) v -= 0.12f;
    v += (h01(x, y, 43) - 0.5f) * 0.06f;
    if (lx == 0 || ly == 0) {
      t.set(x, y, kStone[1]);
      return;
    }
    if (lx == 1 || ly == 1) v += 0.15f;
    if (lx == 15 || ly == 15) v -= 0.15f;
    t.set(x, y, ramp_at(r, v, x, y, 0.5f));
  });
  // A small brass stud at each corner where four tiles meet.
  for (int y : {0, 16})
    for (int x : {0, 16}) {
      // The stud is two pixels square and straddles the corner, so at 0,0 three of its pixels lie
      // on the opposite edges through set_wrap. The upper-left one is brightest, and the dark
      // pixel set afterwards is its shadow.
      for (int dy = -1; dy <= 0; ++dy)
        for (int dx = -1; dx <= 0; ++dx) set_wrap(t, x + dx, y + dy, kGold[dx == -1 && dy == -1 ? 5 : 3]);
      set_wrap(t, x + 1, y + 1, kGold[1]);
    }
}

void water_pixel(Img& t, int x, int y, float base, uint32_t seed) {
  const float k = 6.2831853f / 32;
  float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed);
  float v = base + (n - 0.5f) * 0.3f;
  // Both waves go through whole numbers of cycles in 32 pixels, 1 and 3 for this one and 2 and 2
  // for the next, so crests join across tiles. The noise added to the angle bends them; only the
  // top of each wave is lightened.
  float w = std::sin(x * k * 1 + y * k * 3 + n * 5.0f);
  float w2 = std::sin(x * k * 2 - y * k * 2 + n * 4.0f + 1.3f);
  if (w > 0.93f) v += 0.3f;
  else if (w > 0.8f) v += 0.12f;
  if (w2 > 0.96f) v += 0.22f;
  t.set(x, y, ramp_at(kWater, v, x, y, 0.6f));
}

// tile_shore uses the same base and seed, so the water below a bank runs into this tile without a
// visible change.
void tile_water(Img& t) { each_px(T, T, [&](int x, int y) { water_pixel(t, x, y, 0.42f, 51); }); }

void lava_pixel(Img& t, int x, int y, uint32_t seed) {
  Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.9f);
  float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed + 9);
  float edge = c.f2 - c.f1;
  // The middle of a cell is a plate of crust whose size varies with the noise, from 0.26 to 0.38
  // units. Its outer 0.04 is painted as a glowing rim, and the rest is dark rock.
  if (c.f1 < 0.26f + n * 0.12f) {
    // A floating crust plate: dark, with a hot rim.
    float v = 0.3f + (0.26f - c.f1) * 0.8f;
    if (c.f1 > 0.22f + n * 0.12f) {
      t.set(x, y, ramp_at(kLava, 0.55f, x, y, 0.5f));
      return;
    }
    t.set(x, y, ramp_at(kRock, v + (h01(x, y, seed) - 0.5f) * 0.2f, x, y, 0.6f));
    return;
  }
  // Between plates the melt is brightest where two cells meet: the last term grows from 0 at a
  // difference of 0.25 to 0.3 on the border.
  float v = 0.6f + (n - 0.5f) * 0.5f + clamp01(0.25f - edge) * 1.2f;
  t.set(x, y, ramp_at(kLava, v, x, y, 0.7f));
}

void tile_lava(Img& t) { each_px(T, T, [&](int x, int y) { lava_pixel(t, x, y, 61); }); }

void tile_cobbles(Img& t, uint32_t seed) {
  each_px(T, T, [&](int x, int y) {
    Cell c = voronoi(x / 8.0f, y / 8.0f, 4, seed, 0.85f);
    float e = c.f2 - c.f1;
    // Anything near a cell border is mortar. The stones are whatever is left, so their outlines
    // come from the cells and need no separate drawing.
    if (e < 0.1f) {
      t.set(x, y, ramp_at(kStone, 0.08f + h01(x, y, seed) * 0.08f, x, y, 0.3f));
      return;
    }
    // Scales the distance from the stone's centre and clamps it to -1..1, so that stones larger
    // than usual have an even edge instead of running off the dome.
    float u = clamp01((x / 8.0f - c.px) * 1.7f + 0.5f) * 2 - 1, v = clamp01((y / 8.0f - c.py) * 1.7f + 0.5f) * 2 - 1;
    float lv = 0.32f + 0.45f * dome_light(u * 0.8f, v * 0.8f) + (h01(c.id, 2, seed) - 0.5f) * 0.18f;
    if (e < 0.17f) lv -= 0.1f;
    t.set(x, y, ramp_at(kFlag, lv, x, y, 0.5f));
  });
}

const Ramp kSand = {hex(0x5e4632), hex(0x7d6244), hex(0x9a7c56), hex(0xb4966a), hex(0xc9ae80), hex(0xdcc698), hex(0xece0b8)};

void tile_sand(Img& t, uint32_t seed) {
  each_px(T, T, [&](int x, int y) {
    float v = 0.6f + (fbm(x / 8.0f, y / 8.0f, 4, 3, seed) - 0.5f) * 0.3f;
    float s = h01(x, y, seed + 1);
    if (s > 0.92f) v -= 0.18f;
    if (s < 0.05f) v += 0.12f;
    t.set(x, y, ramp_at(kSand, v, x, y, 0.7f));
  });
  Rng r(seed);
  for (int i = 0; i < 7; ++i) pebble(t, r.range(0, 32), r.range(0, 32), r.range(0.7f, 1.5f), r.range(0.6f, 1.1f), kStone);
}

void tile_brick(Img& t, const Ramp& ramp, uint32_t seed, float base) {
  // Four rows of 8 pixels fill the tile, and each has its own shift, so the joints do not line up
  // in plain alternation.
  masonry(t, bond(16, 8, {0, 8, 3, 11}), Masonry{&ramp, base, 0.1f, 0.25f, 1, 0.02f, seed});
}

// Walls are darker and more strongly bevelled than any floor, so a room's
// edges read as raised at a glance.
void tile_blocks(Img& t, uint32_t seed, const Ramp& ramp) {
  // Two courses of 16 pixels. In the lower one the stone from -6 to 10 also fills columns 26 to 31
  // by wrapping. A joint level of 0 and a rim of 2 give the heavy bevel.
  std::vector<Block> b = {{0, 0, 20, 16}, {20, 0, 32, 16}, {-6, 16, 10, 32}, {10, 16, 26, 32}};
  masonry(t, b, Masonry{&ramp, 0.36f, 0.07f, 0.26f, 2, 0.0f, seed});
}

// Facets: flat-lit cells, like broken rock or grown crystal.
void tile_facets(Img& t, const Ramp& ramp, uint32_t seed, float scale, int period, float base, bool sparkle) {
  each_px(T, T, [&](int x, int y) {
    Cell c = voronoi(x / scale, y / scale, period, seed, 0.95f);
    // Two random numbers per cell stand for the tilt of its face. Tilts to the left and up
    // brighten it, which agrees with the light used elsewhere.
    float nx = h01(c.id, 3, seed) * 2 - 1, ny = h01(c.id, 4, seed) * 2 - 1;
    float lv = base + (-0.45f * nx - 0.55f * ny) * 0.25f;
    // Facets tilt towards the light near their upper-left sides.
    lv += ((c.px - x / scale) * 0.5f + (c.py - y / scale) * 0.6f) * 0.25f;
    float e = c.f2 - c.f1;
    // A dark line on the border and a bright one just inside it make the edges look sharp. Unlike
    // in the cobbles, the lightening goes on top of the face's own level.
    if (e < 0.05f) lv = 0.05f;
    else if (e < 0.1f) lv += 0.12f;
    lv += (h01(x, y, seed) - 0.5f) * 0.06f;
    t.set(x, y, ramp_at(ramp, lv, x, y, 0.5f));
  });
  if (sparkle) {
    Rng r(seed);
    for (int i = 0; i < 4; ++i) {
      int x = r.irange(1, 30), y = r.irange(1, 30);
      // Four plus-shaped glints. They wrap, although the chosen centres from 1 to 30 already keep
      // the arms on the tile.
      set_wrap(t, x, y, ramp.back());
      set_wrap(t, x - 1, y, ramp[ramp.size() - 2]);
      set_wrap(t, x + 1, y, ramp[ramp.size() - 2]);
      set_wrap(t, x, y - 1, ramp[ramp.size() - 2]);
      set_wrap(t, x, y + 1, ramp[ramp.size() - 2]);
    }
  }
}

// Leaf clumps: many small lit domes piled on a dark bed.
void leaves(Img& t, uint32_t seed, int count, float rmin, float rmax, float lo, float hi) {
  // Later clumps cover earlier ones. `lo` and `hi` bound the light on a clump, and its lower rim
  // is set below `lo` so that each stands off the one beneath.
  Rng r(seed);
  for (int i = 0; i < count; ++i) {
    float cx = r.range(0, 32), cy = r.range(0, 32), rr = r.range(rmin, rmax);
    for (int oy : {-T, 0, T})
      for (int ox : {-T, 0, T}) {
        // Each clump is drawn at all nine offsets before the next one begins. The overlaps
        // therefore have the same order on both sides of an edge, and the foliage joins.
        each_ellipse(cx + ox, cy + oy, rr, rr, [&](int x, int y, float u, float v) {
          float lv = lo + (hi - lo) * dome_light(u, v);
          if (u * u + v * v > 0.75f && v > 0.2f) lv = lo * 0.6f;
          t.set(x, y, ramp_at(kLeaf, lv, x, y, 0.6f));
        });
      }
  }
}

void tile_hedge(Img& t) {
  rect(t, 0, 0, T, T, kLeaf[1]);
  leaves(t, 71, 42, 2.5f, 4.0f, 0.22f, 0.85f);
  Rng r(72);
  for (int i = 0; i < 14; ++i) set_wrap(t, r.irange(0, 31), r.irange(0, 31), kLeaf[7]);
}

void tile_tree(Img& t) {
  // A round crown over a dark understory; crowns in a row overlap into a wood.
  each_px(T, T, [&](int x, int y) { t.set(x, y, ramp_at(kLeaf, 0.1f + fbm(x / 8.0f, y / 8.0f, 4, 2, 81) * 0.15f, x, y, 0.6f)); });
  Rng r(82);
  for (int i = 0; i < 26; ++i) {
    // The square root spreads the clumps evenly over the disc; without it they would crowd in the
    // middle.
    float a = r.range(0, 6.2831853f), d = std::sqrt(r.unit()) * 9.5f;
    float cx = 16 + std::cos(a) * d, cy = 15 + std::sin(a) * d, rr = r.range(3.5f, 5.0f);
    // Outer clumps are darker: the crown is a dome.
    float lift = 1.0f - d / 14.0f;
    float ang = std::atan2(cy - 15, cx - 16);
    float side = 0.5f - 0.5f * std::cos(ang - 3.927f);  // lit towards the upper left
    each_ellipse(cx, cy, rr, rr, [&](int x, int y, float u, float v) {
      float lv = 0.2f + 0.35f * lift + 0.25f * side + 0.3f * dome_light(u, v);
      if (u * u + v * v > 0.7f && v > 0.3f) lv -= 0.18f;
      set_wrap(t, x, y, ramp_at(kLeaf, lv, x, y, 0.6f));
    });
  }
  for (int i = 0; i < 10; ++i) {
    // These angles point up and to the left on a picture whose y grows downwards, so the bright
    // leaves sit on the lit side of the crown.
    float a = r.range(3.3f, 4.8f), d = r.range(2, 9);
    set_wrap(t, static_cast<int>(16 + std::cos(a) * d), static_cast<int>(15 + std::sin(a) * d), kLeaf[7]);
  }
}

void tile_palisade(Img& t) {
  each_px(T, T, [&](int x, int y) {
    int lx = x % 8;
    float u = (lx + 0.5f) / 8 * 2 - 1;
    // A round profile across the 8-pixel log, brightest near the middle and leaning to the left.
    // Column 0 is then blackened as the gap between logs.
    float v = 0.25f + 0.55f * (1 - u * u) - u * 0.15f;
    float bark = vnoise2(x * 1.0f, y / 5.0f, 32, 0, 92);
    if (bark > 0.72f) v -= 0.15f;
    if (lx == 0) v = 0.03f;
    t.set(x, y, ramp_at(kWood, v, x, y, 0.5f));
  });
  // A lashing band across the logs.
  for (int y = 12; y < 16; ++y)
    for (int x = 0; x < T; ++x) {
      int lx = x % 8;
      float v = y == 12 ? 0.7f : (y == 15 ? 0.15f : 0.45f);
      // The band dips into shade at each gap, so it appears to be tied round the logs; the
      // diagonal term below it is the twist of the rope.
      if (lx == 0) v -= 0.2f;
      if ((x + y) % 3 == 0) v -= 0.1f;
      t.set(x, y, ramp_at(kSand, v, x, y, 0.3f));
    }
}

void tile_shore(Img& t, bool lava) {
  const float k = 6.2831853f / 32;
  each_px(T, T, [&](int x, int y) {
    // The bank's height, about 10 rows down and varying by at most 3. Two and three whole waves
    // per tile let the shoreline continue from one tile to the next.
    float edge = 10 + 2.0f * std::sin(x * k * 2 + 0.8f) + 1.0f * std::sin(x * k * 3);
    if (y < edge - 1) {
      float v = 0.5f + (fbm(x / 8.0f, y / 8.0f, 4, 3, lava ? 101 : 102) - 0.5f) * 0.4f;
      if (y > edge - 4) v -= 0.1f;
      t.set(x, y, lava ? ramp_at(kRock, v + 0.1f, x, y, 0.6f) : ramp_at(kGrass, v, x, y, 0.7f));
    } else if (y < edge + 1) {
      t.set(x, y, lava ? kRock[1] : kDirt[1]);  // the bank's lip
    } else if (lava) {
      // The same seed as tile_lava, so the melt continues into a full lava tile below. The first
      // rows under the bank are then overpainted with the hottest tone.
      lava_pixel(t, x, y, 61);
      if (y < edge + 3) t.set(x, y, ramp_at(kLava, 0.95f, x, y, 0.3f));
    } else {
      // The water is darker just under the bank and reaches the plain tile's 0.42 six rows below
      // it. One hash value per column decides about the foam, leaving it out in roughly three
      // columns of ten.
      water_pixel(t, x, y, 0.42f - clamp01((edge + 6 - y) / 6) * 0.15f, 51);
      if (y < edge + 2 && h01(x, 0, 9) > 0.3f) t.set(x, y, kWater[7]);  // foam
    }
  });
}

void tile_pit(Img& t) {
  each_px(T, T, [&](int x, int y) {
    float v = 0.05f + fbm(x / 8.0f, y / 8.0f, 4, 3, 111) * 0.12f;
    t.set(x, y, ramp_at(kRock, v, x, y, 0.8f));
  });
  Rng r(112);
  for (int i = 0; i < 3; ++i) set_wrap(t, r.irange(0, 31), r.irange(0, 31), kRock[3]);
}

void tile_bridge(Img& t) {
  each_px(T, T, [&](int x, int y) {
    int lx = x % 8;
    float v = 0.5f + (h01(x / 8, 1, 121) - 0.5f) * 0.2f + (vnoise2(x / 1.5f, y / 8.0f, 0, 4, 122) - 0.5f) * 0.25f;
    // Planks run north to south, seven columns wide; the eighth shows water and returns early so
    // that it gets no wood shading.
    if (lx == 7) {
      t.set(x, y, kWater[1]);  // water glints through the gaps
      return;
    }
    if (lx == 0) v += 0.15f;
    if (lx == 6) v -= 0.15f;
    t.set(x, y, ramp_at(kWood, v, x, y, 0.5f));
  });
  // Two rails along the edges, tied with rope at each plank.
  for (int ry : {1, 27}) {
    // The rails are drawn over the planks at rows 1 to 4 and 27 to 30, and the ropes over the
    // rails, one for each 8-pixel plank.
    for (int y = ry; y < ry + 4; ++y)
      for (int x = 0; x < T; ++x) {
        float v = y == ry ? 0.75f : (y == ry + 3 ? 0.2f : 0.5f);
        t.set(x, y, ramp_at(kWood, v + (h01(x, y, 123) - 0.5f) * 0.1f, x, y, 0.4f));
      }
    for (int x = 3; x < T; x += 8) {
      rect(t, x, ry, 2, 4, kSand[4]);
      t.set(x + 1, ry + 3, kSand[2]);
    }
  }
  for (int x = 0; x < T; ++x) {
    t.set(x, 0, kWood[0]);
    t.set(x, 31, kWood[0]);
  }
}

void tile_temple(Img& t) {
  each_px(T, T, [&](int x, int y) {
    // Diamonds: rotate the grid by 45 degrees.
    int u = x + y, v = x - y + T;
    // Turned coordinates: both grow by 32 across the tile, which is two diamonds, so the joints
    // line up at its edges. T was added to v above to keep it positive.
    int lu = wrapi(u, 16), lv = wrapi(v, 16);
    float lvl = 0.55f + (h01(wrapi(u / 16, 4), wrapi(v / 16, 4), 131) - 0.5f) * 0.12f;
    if (lu == 0 || lv == 0) {
      t.set(x, y, kBrick[1]);
      return;
    }
    if (lu == 1 || lv == 1) lvl += 0.15f;
    if (lu == 15 || lv == 15) lvl -= 0.15f;
    lvl += (h01(x, y, 132) - 0.5f) * 0.08f;
    t.set(x, y, ramp_at(kBrick, lvl, x, y, 0.5f));
  });
  // Cream inlay at the diamonds' hearts.
  for (auto [cx, cy] : std::vector<std::pair<int, int>>{{16, 8}, {0, 8}, {16, 24}, {0, 24}}) {
    for (int d = -1; d <= 1; ++d) {
      // A small cross in the middle of a diamond. At 16,8 the turned coordinates are 24 and 40,
      // both 8 past a joint, hence the exact middle.
      set_wrap(t, cx + d, cy, kBone[4]);
      set_wrap(t, cx, cy + d, kBone[4]);
    }
    set_wrap(t, cx, cy, kGold[5]);
  }
}

void tile_small_tiles(Img& t) {
  const Ramp kSlate = {hex(0x1c1e2a), hex(0x272a3a), hex(0x33384c), hex(0x41475e), hex(0x525a72), hex(0x666f88), hex(0x7e88a0)};
  each_px(T, T, [&](int x, int y) {
    int lx = x % 8, ly = y % 8;
    float v = 0.45f + (h01(x / 8, y / 8, 141) - 0.5f) * 0.25f + (h01(x, y, 142) - 0.5f) * 0.06f;
    if (lx == 0 || ly == 0) v = 0.06f;
    else if (lx == 1 || ly == 1) v += 0.14f;
    else if (lx == 7 || ly == 7) v -= 0.14f;
    t.set(x, y, ramp_at(kSlate, v, x, y, 0.4f));
  });
}

void tile_door(Img& t) {
  // A heavy planked door in a stone frame, bound with iron and barred by a beam.
  each_px(T, T, [&](int x, int y) {
    // The outer three rings form the stone frame. It is finished first and returns, so the planks
    // start at column 3.
    int e = std::min(std::min(x, y), std::min(T - 1 - x, T - 1 - y));
    if (e < 3) {
      float v = e == 0 ? 0.1f : (e == 1 ? 0.7f : 0.45f);
      // The right and lower parts of the frame lie in shade, which makes it look raised.
      if (x > T - 4 || y > T - 4) v -= 0.2f;
      t.set(x, y, ramp_at(kStone, v, x, y, 0.4f));
      return;
    }
    int lx = (x - 3) % 6;
    // One shade per plank plus grain stretched downwards. This noise does not wrap: each door
    // carries its own frame, so the planks of two tiles do not touch.
    float v = 0.36f + (h01((x - 3) / 6, 0, 8) - 0.5f) * 0.12f + (vnoise2(x / 1.5f, y / 6.0f, 0, 0, 8) - 0.5f) * 0.18f;
    if (lx == 0) v = 0.05f;
    else if (lx == 1) v += 0.12f;
    else if (lx == 5) v -= 0.12f;
    t.set(x, y, ramp_at(kWood, v, x, y, 0.4f));
  });
  // Iron bands with rivets.
  for (int by : {6, 23}) {
    // From here on each part lies over the one before: bands over planks, the bar over the bands,
    // the brackets over the bar. Changing the order would bury the bar.
    for (int x = 3; x < T - 3; ++x) {
      t.set(x, by, kIron[5]);
      t.set(x, by + 1, kIron[3]);
      t.set(x, by + 2, kIron[1]);
    }
    for (int x = 5; x < T - 3; x += 6) {
      t.set(x, by + 1, kIron[6]);
      t.set(x + 1, by + 2, kInk);
    }
  }
  // The bar: a thick beam resting in two iron brackets.
  for (int y = 13; y < 19; ++y)
    for (int x = 1; x < T - 1; ++x) {
      float v = y == 13 ? 0.85f : (y == 18 ? 0.15f : 0.62f - (y - 14) * 0.06f);
      t.set(x, y, ramp_at(kWood, v + (h01(x, y, 88) - 0.5f) * 0.08f, x, y, 0.3f));
    }
  for (int x = 1; x < T - 1; ++x) t.set(x, 19, kInk);
  for (int bx : {6, 23}) {
    rect(t, bx, 12, 3, 8, kIron[3]);
    rect(t, bx, 12, 3, 1, kIron[6]);
    rect(t, bx, 19, 3, 1, kIron[1]);
    t.set(bx + 1, 15, kIron[6]);
  }
  // A heavy ring and lock plate.
  rect(t, 14, 20, 4, 3, kIron[4]);
  t.set(15, 21, kInk);
  t.set(16, 21, kInk);
}

// ---------------------------------------------------------------------------
// Decorations (values 32..63): objects drawn over a ground tile, transparent
// around them. They all share a top-left light, a dark ink outline and a soft
// shadow on the ground.

void deco_rug(Img& t, const Ramp& body, const Ramp& trim) {
  for (int y = 4; y < 28; ++y)
    for (int x = 3; x < 29; ++x) {
      // Distance to the rug's nearest side, 0 at the edge. Rings 0 to 3 make the border, and
      // everything further in belongs to the medallion.
      int e = std::min(std::min(x - 3, y - 4), std::min(28 - x, 27 - y));
      Col c;
      if (e == 0) c = trim[1];
      else if (e <= 2) c = trim[(x + y) % 4 < 2 ? 4 : 3];
      else if (e == 3) c = body[1];
      else {
        // A diamond medallion with a checked ground.
        int dx = std::abs(x - 16), dy = std::abs(y - 16);
        // Adding the two distances makes lines of equal d into diamonds, so each test below paints
        // one diamond ring.
        int d = dx + dy;
        if (d < 4) c = trim[5];
        else if (d < 6) c = body[2];
        else if (d == 6 || d == 9) c = trim[4];
        else c = ((dx + dy) % 4 == 0) ? body[4] : body[3];
      }
      t.set(x, y, c);
    }
  // The threads lie in the two rows beyond each end of the rug, on every second column.
  for (int x = 4; x < 28; x += 2) {  // fringes
    t.set(x, 2, trim[5]);
    t.set(x, 3, trim[4]);
    t.set(x, 28, trim[4]);
    t.set(x, 29, trim[5]);
  }
}

void deco_carpet(Img& t, bool vertical) {
  // The carpet is designed once, running east to west. Its pattern repeats every 16 columns, so
  // lengths of it join end to end.
  Img h(T, T);
  for (int y = 5; y < 27; ++y)
    for (int x = 0; x < T; ++x) {
      int e = std::min(y - 5, 26 - y);
      Col c;
      if (e == 0) c = kGold[1];
      else if (e <= 2) c = kGold[(x + (e == 1 ? 0 : 1)) % 4 < 2 ? 4 : 3];
      else if (e == 3) c = kRed[1];
      else {
        int dx = std::abs((x % 16) - 8), dy = std::abs(y - 16);
        int d = dx + dy;
        c = d < 3 ? kGold[4] : (d == 5 ? kGold[3] : (((x + y) / 2) % 2 ? kRed[3] : kRed[4]));
        // Overrides the line above for the outermost ring of the gold diamond, to give it a darker
        // rim.
        if (d < 3 && d == 2) c = kGold[3];
      }
      h.set(x, y, c);
    }
  if (!vertical) {
    t = h;
    return;
  }
  // Swaps rows and columns, so both directions have the same pattern and the same width.
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) t.set(x, y, h.get(y, x));
}

void deco_crack(Img& t) {
  Rng r(201);
  // crack() takes entry 0 for the line and, with five entries, entry 3 for the lit lip. The alpha
  // in these colours lets the floor show through the lip.
  const Ramp dark = {hex(0x100a10, 255), hex(0x2a2228, 220), hex(0x3a3036, 200), hex(0xb0a090, 150), hex(0xc8b8a8, 140)};
  crack(t, r, 5, 7, 26, dark);
  crack(t, r, 16, 15, 14, dark);
  crack(t, r, 24, 22, 8, dark);
}

void deco_moss(Img& t) {
  each_px(T, T, [&](int x, int y) {
    float dx = (x - 15.5f) / 15, dy = (y - 15.5f) / 14;
    // Subtracting the squared distance from the middle thins the noise out towards the sides, so
    // the patch ends raggedly inside the tile and needs no wrapping.
    float n = fbm(x / 7.0f, y / 7.0f, 0, 3, 211) - (dx * dx + dy * dy) * 0.35f;
    if (n > 0.3f) t.set(x, y, ramp_at(kGrass, std::min(0.62f, 0.12f + (n - 0.3f) * 2.0f + (h01(x, y, 212) - 0.5f) * 0.25f), x, y, 0.7f));
  });
  Rng r(213);
  for (int i = 0; i < 12; ++i) {
    int x = r.irange(6, 26), y = r.irange(6, 26);
    // Bright tufts are set only where moss has already been drawn, so none float on bare ground.
    if (t.get(x, y).a) t.set(x, y, kGrass[7]);
  }
}

void draw_skull(Img& t, float cx, float cy, float s) {
  // Sizes and offsets are all multiplied by s. The jaw is drawn after the skull and the sockets
  // last, so they cut into both.
  shade_ellipse(t, cx, cy, 4.5f * s, 4.0f * s, kBone, 0.25f, 1.0f);
  shade_ellipse(t, cx, cy + 3.5f * s, 3.0f * s, 2.0f * s, kBone, 0.15f, 0.8f);
  // Eye sockets and nose.
  ellipse(t, cx - 1.8f * s, cy + 0.6f * s, 1.3f * s, 1.2f * s, kInk);
  ellipse(t, cx + 1.8f * s, cy + 0.6f * s, 1.3f * s, 1.2f * s, kInk);
  t.set(static_cast<int>(cx), static_cast<int>(cy + 2.5f * s), kBone[1]);
  for (int i = -1; i <= 1; ++i) t.set(static_cast<int>(cx) + i * 2 - (i > 0), static_cast<int>(cy + 4.6f * s), kBone[1]);
}

void draw_bone(Img& t, float x0, float y0, float x1, float y1) {
  stroke(t, x0, y0, x1, y1, 2, 2, kBone[4]);
  for (auto [x, y] : {std::pair<float, float>{x0, y0}, {x1, y1}}) {
    float dx = (x1 - x0), dy = (y1 - y0), n = std::hypot(dx, dy);
    // A step of 1.3 pixels at right angles to the bone, used on both sides to place the two knobs
    // at each end. The ends must differ, because their distance is the divisor.
    float px = -dy / n * 1.3f, py = dx / n * 1.3f;
    ellipse(t, x + px, y + py, 1.4f, 1.4f, kBone[4]);
    ellipse(t, x - px, y - py, 1.4f, 1.4f, kBone[3]);
  }
}

void deco_skull(Img& t) {
  ground_shadow(t, 16, 24, 11, 4);
  // The object is drawn on its own layer. outline() rings whatever is solid, so the ink must be
  // added before the object is laid over the shadow or glow in t. The other standing decorations
  // follow the same order.
  Img o(T, T);
  draw_bone(o, 7, 25, 25, 19);
  draw_bone(o, 8, 18, 24, 26);
  draw_skull(o, 16, 15, 1.3f);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_bones(Img& t) {
  Img o(T, T);
  draw_bone(o, 4, 8, 14, 12);
  draw_bone(o, 18, 22, 28, 19);
  draw_bone(o, 9, 24, 12, 16);
  // A rib cage fragment.
  for (int i = 0; i < 3; ++i) stroke(o, 19.0f + i * 2.5f, 7, 21.0f + i * 2.5f, 13, 1, 1, kBone[3 + (i & 1)]);
  // The spine, drawn over the tops of the ribs.
  stroke(o, 18, 8, 27, 8, 1.5f, 1.5f, kBone[4]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_barrel(Img& t) {
  ground_shadow(t, 17, 27, 10, 3.5f);
  Img o(T, T);
  // Side of the barrel: a bulging cylinder with two iron hoops.
  for (int y = 9; y < 28; ++y) {
    float fy = (y - 18.5f) / 9.5f;
    // The barrel is widest half-way up: 10.5 pixels to each side there and 9 at the ends.
    float half = 9.0f + 1.5f * (1 - fy * fy);
    for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
      float u = (x + 0.5f - 16) / half;
      float v = 0.3f + 0.55f * (1 - u * u) - u * 0.25f;
      bool hoop = (y >= 12 && y <= 13) || (y >= 23 && y <= 24);
      // u is measured against the width of the current row, so the seven staves narrow towards the
      // ends and their joints curve with the barrel.
      bool stave = std::fmod((u + 1) * 3.5f, 1.0f) < 0.12f;  // the joints between staves
      if (hoop) o.set(x, y, ramp_at(kIron, v + 0.1f, x, y, 0.4f));
      else o.set(x, y, ramp_at(kWood, stave ? v - 0.2f : v, x, y, 0.4f));
    }
  }
  // The lid, seen from above.
  each_ellipse(16, 9, 9.5f, 4.0f, [&](int x, int y, float u, float v) {
    float d = u * u + v * v;
    Col c = d > 0.7f ? kWood[2] : ramp_at(kWood, 0.6f - v * 0.15f + ((x % 4 == 0) ? -0.1f : 0), x, y, 0.4f);
    o.set(x, y, c);
  });
  o.set(19, 8, kIron[2]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_crate(Img& t) {
  ground_shadow(t, 17, 27, 12, 3.5f);
  Img o(T, T);
  // Top face then front face, both planked, with a darker frame.
  for (int y = 5; y < 13; ++y)
    for (int x = 5; x < 27; ++x) {
      bool frame = y == 5 || y == 12 || x == 5 || x == 26 || x == 6 || x == 25;
      float v = frame ? 0.62f : 0.72f + ((x - 7) % 6 == 0 ? -0.18f : 0);
      o.set(x, y, ramp_at(kWood, v, x, y, 0.3f));
    }
  for (int y = 13; y < 28; ++y)
    for (int x = 5; x < 27; ++x) {
      bool frame = y <= 14 || y >= 26 || x <= 6 || x >= 25;
      // The brace runs from column 7 at row 14 to column 25 at row 26. Multiplying by 18 before
      // dividing by 12 keeps the slope in whole numbers; the tolerance of 1 makes it three pixels
      // wide.
      bool diag = std::abs((x - 7) - (y - 14) * 18 / 12) <= 1;
      float v = frame ? 0.38f : (diag ? 0.5f : 0.32f + ((y - 15) % 4 == 3 ? -0.12f : 0));
      o.set(x, y, ramp_at(kWood, v, x, y, 0.3f));
    }
  for (int x : {6, 25})
    for (int y : {13, 26}) o.set(x, y, kIron[5]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void draw_flame(Img& t, float cx, float by, float w, float h) {
  // Layers from the outer red to the white heart.
  const Col layers[4] = {hex(0xb42c12), hex(0xf27e20), hex(0xfbb23c), hex(0xfff0b4)};
  // The same outline four times, at 1, 0.78, 0.56 and 0.34 of the size, brightest last. `by` is
  // the foot of the flame and w its half-width.
  for (int l = 0; l < 4; ++l) {
    float s = 1.0f - l * 0.22f;
    std::vector<float> p = {cx - w * s, by - 1.0f * l, cx - w * 0.5f * s, by - h * s * 0.55f, cx + 0.5f, by - h * s,
                            cx + w * 0.4f * s, by - h * s * 0.5f, cx + w * s, by - 1.0f * l, cx, by + 1.5f - l * 0.5f};
    poly(t, p, layers[l]);
  }
}

void deco_torch(Img& t) {
  glow(t, 16, 10, 15, hex(0xf2a040), 0.35f);
  Img o(T, T);
  // A wall bracket holding a torch.
  rect(o, 12, 20, 8, 3, kIron[4]);
  rect(o, 15, 23, 2, 6, kIron[3]);
  rect(o, 14, 14, 4, 8, kWood[4]);
  rect(o, 14, 14, 1, 8, kWood[6]);
  rect(o, 13, 13, 6, 2, kWood[2]);
  outline(o, kInk);
  // The flame has a layer of its own so that it can have a dark red outline; the bracket has
  // already been given its ink one.
  Img f(T, T);
  draw_flame(f, 16, 13, 4.5f, 12);
  outline(f, hex(0x6a1a0c));
  blit_over(t, o, 0, 0);
  blit_over(t, f, 0, 0);
}

void deco_pillar(Img& t) {
  ground_shadow(t, 18, 28, 12, 4);
  Img o(T, T);
  auto band = [&](int y0, int y1, float half) {
    // One drum of the column, rounded by its brightness and with a lighter top row. Base, shaft
    // and capital are drawn in that order so the capital overhangs the shaft.
    for (int y = y0; y < y1; ++y)
      for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
        float u = (x + 0.5f - 16) / half;
        o.set(x, y, ramp_at(kStone, 0.35f + 0.55f * (1 - u * u) - 0.3f * u + (y == y0 ? 0.15f : 0), x, y, 0.5f));
      }
  };
  band(24, 29, 11);  // base
  band(8, 24, 8);    // shaft
  // The grooves darken what the shaft already has, half-way to a dark stone, so its rounding still
  // shows in them.
  for (int x = 10; x < 23; x += 3)
    for (int y = 9; y < 24; ++y) o.set(x, y, lerp(o.get(x, y), kStone[1], 0.5f));  // flutes
  band(3, 8, 11);    // capital
  each_ellipse(16, 3.5f, 11, 2.5f, [&](int x, int y, float, float) { o.set(x, y, ramp_at(kStone, 0.85f, x, y, 0.5f)); });
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_statue(Img& t) {
  // A knight carved in pale stone on a plinth: helmed, shield on one arm,
  // sword point resting on the plinth.
  ground_shadow(t, 17, 28, 12, 4);
  Img o(T, T);
  rect(o, 6, 23, 20, 6, kStone[3]);
  rect(o, 6, 23, 20, 2, kStone[5]);
  rect(o, 6, 28, 20, 1, kStone[2]);
  const Ramp& m = kBone;
  // Makes a shading rule that loses 0.06 for each pixel to the right of cx. cx is captured by
  // value because the returned function is used after this one has ended.
  auto lit = [&](float cx) { return [cx](float x, float) { return 0.62f - (x - cx) * 0.06f; }; };
  // Drawn from back to front: legs, body, shoulders, helmet, sword and then shield. The later
  // parts cover the earlier ones, and the outline is put round the whole figure at the end.
  rect(o, 12, 18, 3, 5, m[2]);
  rect(o, 17, 18, 3, 5, m[1]);
  poly_shade(o, {10, 10, 22, 10, 20, 19, 12, 19}, m, lit(16));
  ellipse_shade(o, 10.5f, 11, 2.8f, 2.2f, m, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  ellipse_shade(o, 21.5f, 11, 2.8f, 2.2f, m, [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
  ellipse_shade(o, 16, 6.5f, 3.6f, 4, m, [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
  rect(o, 14, 6, 5, 1, m[0]);  // visor slit
  o.set(16, 2, m[4]);
  o.set(16, 1, m[3]);
  // Sword down the front.
  rect(o, 21, 13, 1, 10, m[5]);
  rect(o, 22, 13, 1, 10, m[3]);
  rect(o, 19, 12, 6, 1, m[2]);
  rect(o, 21, 10, 2, 2, m[2]);
  // Kite shield.
  poly_shade(o, {6, 12, 13, 12, 13, 17, 9.5f, 22, 6, 17}, m, [](float x, float y) { return 0.85f - (x - 6) * 0.04f - (y - 12) * 0.02f; });
  rect(o, 9, 13, 1, 7, m[2]);
  rect(o, 7, 15, 5, 1, m[2]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_plant(Img& t) {
  ground_shadow(t, 17, 28, 9, 3);
  Img o(T, T);
  // Clay pot.
  std::vector<float> pot = {9, 19, 23, 19, 21, 29, 11, 29};
  each_poly(pot, [&](int x, int y) {
    float u = (x - 16) / 6.0f;
    o.set(x, y, ramp_at(kBrick, 0.65f - u * 0.35f - (y - 19) * 0.015f, x, y, 0.5f));
  });
  rect(o, 8, 18, 16, 3, kBrick[5]);
  rect(o, 8, 20, 16, 1, kBrick[3]);
  // Leaves fanning out.
  Rng r(231);
  for (int i = 0; i < 9; ++i) {
    // Nine angles from -3.1 to about 0, which is the upper half circle since y grows downwards. A
    // small random turn keeps the fan from looking regular.
    float a = -3.1f + i * 0.39f + r.range(-0.1f, 0.1f);
    float len = r.range(8, 12);
    float ex = 16 + std::cos(a) * len, ey = 17 + std::sin(a) * len * 0.9f;
    // Leaves taper from 3.2 pixels to 1, and a thin lighter line up to the middle of each serves
    // as its rib.
    stroke(o, 16, 17, ex, ey, 3.2f, 1.0f, kLeaf[3 + (i % 3)]);
    stroke(o, 16, 16, (16 + ex) / 2, (17 + ey) / 2 - 0.5f, 1, 1, kLeaf[6]);
  }
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_rubble(Img& t) {
  Img o(T, T);
  Rng r(241);
  for (int i = 0; i < 11; ++i) {
    float cx = r.range(6, 26), cy = r.range(8, 26), rr = r.range(1.6f, 4.2f);
    // Shadows go straight into t while the stones collect in o, so a shadow does not fall across
    // another stone.
    ground_shadow(t, cx + 1, cy + rr * 0.7f, rr * 1.1f, rr * 0.5f, 0.3f);
    std::vector<float> p;
    // Five to seven corners. The angle of each is shifted by at most 0.3, and the spacing is at
    // least 0.89, so the corners stay in order and the outline does not cross itself.
    int n = 5 + static_cast<int>(r.unit() * 3);
    for (int k = 0; k < n; ++k) {
      float a = k * 6.2831853f / n + r.range(-0.3f, 0.3f), d = rr * r.range(0.7f, 1.1f);
      p.push_back(cx + std::cos(a) * d);
      p.push_back(cy + std::sin(a) * d * 0.8f);
    }
    each_poly(p, [&](int x, int y) {
      float u = (x - cx) / rr, v = (y - cy) / rr;
      o.set(x, y, ramp_at(kStone, 0.5f - u * 0.25f - v * 0.3f, x, y, 0.5f));
    });
  }
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_banner(Img& t) {
  Img o(T, T);
  rect(o, 5, 2, 22, 2, kWood[4]);
  rect(o, 5, 3, 22, 1, kWood[2]);
  ellipse(o, 5, 3, 1.5f, 1.5f, kGold[5]);
  ellipse(o, 27, 3, 1.5f, 1.5f, kGold[5]);
  // The notch in the lower edge comes from the middle corner, which is five pixels higher than the
  // two beside it.
  std::vector<float> cloth = {8, 4, 24, 4, 24, 28, 16, 23, 8, 28};
  each_poly(cloth, [&](int x, int y) {
    float fold = std::sin((x - 8) * 0.8f);
    o.set(x, y, ramp_at(kRed, 0.5f + fold * 0.15f - (y - 4) * 0.008f, x, y, 0.5f));
  });
  for (int y = 5; y < 26; ++y) {
    o.set(9, y, kGold[4]);
    o.set(22, y, kGold[3]);
  }
  // A gold sun emblem.
  ellipse(o, 16, 13, 3.2f, 3.2f, kGold[5]);
  for (int k = 0; k < 8; ++k) {
    // Eight short rays, an eighth of a turn apart, each a single pixel just outside the disc.
    float a = k * 0.785f;
    o.set(static_cast<int>(16 + std::cos(a) * 5), static_cast<int>(13 + std::sin(a) * 5), kGold[4]);
  }
  ellipse(o, 16, 13, 1.3f, 1.3f, kGold[6]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_puddle(Img& t) {
  each_px(T, T, [&](int x, int y) {
    float dx = (x - 15.5f) / 13, dy = (y - 16.5f) / 9;
    float n = fbm(x / 6.0f, y / 6.0f, 0, 2, 251) * 0.6f;
    // An ellipse with its edge pushed about by noise. The band from 0.38 to 0.45 becomes a darker
    // rim, and the alpha of 0.82 lets the floor show through the water.
    float d = dx * dx + dy * dy - n;
    if (d < 0.45f) {
      float v = 0.45f + (-dx - dy) * 0.2f;
      Col c = ramp_at(kWater, v, x, y, 0.6f);
      if (d > 0.38f) c = kWater[2];
      t.set(x, y, alpha(c, 0.82f));
    }
  });
  for (int i = 0; i < 5; ++i) t.set(10 + i, 12, alpha(kWater[7], 0.9f));
  t.set(12, 13, alpha(kWater[6], 0.9f));
  t.set(19, 19, alpha(kWater[7], 0.9f));
  t.set(20, 19, alpha(kWater[6], 0.9f));
}

void draw_chest(Img& o, int y0) {
  // Lid (a half cylinder) then the body.
  for (int y = y0; y < y0 + 8; ++y)
    for (int x = 5; x < 27; ++x) {
      float v = 0.75f - (y - y0) * 0.06f;
      bool band = x == 9 || x == 10 || x == 21 || x == 22;
      o.set(x, y, band ? ramp_at(kGold, v, x, y, 0.4f) : ramp_at(kWood, v, x, y, 0.4f));
    }
  for (int y = y0 + 8; y < y0 + 19; ++y)
    for (int x = 5; x < 27; ++x) {
      float v = 0.45f - (y - y0 - 8) * 0.02f;
      bool band = x == 9 || x == 10 || x == 21 || x == 22;
      if ((y - y0 - 8) % 5 == 4) v -= 0.12f;
      o.set(x, y, band ? ramp_at(kGold, v + 0.1f, x, y, 0.4f) : ramp_at(kWood, v, x, y, 0.4f));
    }
  rect(o, 5, y0 + 7, 22, 2, kGold[2]);
  rect(o, 5, y0 + 7, 22, 1, kGold[4]);
  // The lock.
  rect(o, 14, y0 + 6, 4, 5, kGold[4]);
  rect(o, 14, y0 + 6, 4, 1, kGold[6]);
  o.set(15, y0 + 8, kInk);
  o.set(15, y0 + 9, kInk);
}

void deco_chest(Img& t) {
  ground_shadow(t, 17, 27, 12, 3.5f);
  Img o(T, T);
  draw_chest(o, 8);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_bookshelf(Img& t) {
  Img o(T, T);
  rect(o, 3, 2, 26, 28, kWood[2]);
  rect(o, 3, 2, 26, 2, kWood[5]);
  rect(o, 3, 2, 2, 28, kWood[4]);
  rect(o, 27, 2, 2, 28, kWood[1]);
  const Ramp* covers[5] = {&kRed, &kBlue, &kLeaf, &kPurple, &kGold};
  Rng r(261);
  for (int shelf = 0; shelf < 3; ++shelf) {
    // Three shelves, 8 rows apart. Books stand on row top + 6, so a book of height h starts at top
    // + 6 - h and the tops are uneven.
    int top = 5 + shelf * 8;
    rect(o, 5, top + 6, 22, 2, kWood[4]);
    rect(o, 5, top + 7, 22, 1, kWood[1]);
    int x = 5;
    while (x < 26) {
      int w = r.irange(2, 3), h = r.irange(4, 6);
      // Stops before a book that would run into the right side board, leaving a small gap there.
      if (x + w > 27) break;
      const Ramp& c = *covers[r.irange(0, 4)];
      // Now and then a book is missing and its width is left empty. The width and colour have
      // already been drawn from r, so the sequence runs on as for a real book.
      if (r.unit() < 0.12f) {
        x += w;
        continue;
      }
      for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) o.set(x + i, top + 6 - h + j, ramp_i(c, i == 0 ? 5 : 3));
      o.set(x, top + 6 - h + 1, kGold[5]);
      x += w;
    }
  }
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_table(Img& t) {
  ground_shadow(t, 17, 27, 13, 4);
  Img o(T, T);
  for (int x : {6, 24}) rect(o, x, 18, 3, 10, kWood[2]);
  rect(o, 3, 7, 26, 12, kWood[4]);
  rect(o, 3, 7, 26, 1, kWood[6]);
  rect(o, 3, 17, 26, 2, kWood[2]);
  for (int y = 9; y < 17; y += 3) rect(o, 4, y, 24, 1, kWood[3]);
  // Called before the scroll and candle are added, so those small things keep their bright edges
  // and are not ringed with ink.
  outline(o, kInk);
  // A candle and an open scroll on top.
  rect(o, 8, 9, 9, 5, kParch[5]);
  rect(o, 8, 9, 9, 1, kParch[6]);
  for (int y = 10; y < 13; ++y) rect(o, 9, y, y == 12 ? 4 : 7, 1, kParch[2]);
  rect(o, 21, 7, 2, 5, kBone[5]);
  o.set(21, 6, hex(0xfbb23c));
  o.set(21, 5, hex(0xfde47c));
  glow(o, 21.5f, 6, 5, hex(0xf2c060), 0.5f);
  blit_over(t, o, 0, 0);
}

void deco_candles(Img& t) {
  glow(t, 16, 10, 14, hex(0xf2c060), 0.35f);
  ground_shadow(t, 16, 27, 8, 3);
  Img o(T, T);
  rect(o, 15, 12, 3, 14, kGold[3]);
  rect(o, 15, 12, 1, 14, kGold[5]);
  rect(o, 11, 25, 11, 3, kGold[2]);
  rect(o, 11, 25, 11, 1, kGold[4]);
  stroke(o, 16, 16, 9, 12, 2, 2, kGold[3]);
  stroke(o, 16, 16, 23, 12, 2, 2, kGold[3]);
  for (int x : {8, 15, 22}) {
    int top = x == 15 ? 6 : 8;
    rect(o, x, top, 3, (x == 15 ? 6 : 4), kBone[5]);
    rect(o, x + 2, top, 1, (x == 15 ? 6 : 4), kBone[3]);
  }
  outline(o, kInk);
  // The flames come after the outline for the same reason as on the table: an ink line would
  // swallow something three pixels high.
  for (int x : {9, 16, 23}) {
    int top = x == 16 ? 6 : 8;
    o.set(x, top - 1, hex(0xfbb23c));
    o.set(x, top - 2, hex(0xfde47c));
    o.set(x, top - 3, hex(0xf27e20));
  }
  blit_over(t, o, 0, 0);
}

void deco_bush(Img& t) {
  ground_shadow(t, 17, 26, 12, 4);
  Img o(T, T);
  Rng r(271);
  for (int i = 0; i < 16; ++i) {
    float a = r.range(0, 6.2831853f), d = std::sqrt(r.unit()) * 7;
    float cx = 16 + std::cos(a) * d, cy = 17 + std::sin(a) * d * 0.8f, rr = r.range(3.5f, 5);
    float side = 0.5f - 0.5f * std::cos(std::atan2(cy - 17, cx - 16) - 3.927f);
    each_ellipse(cx, cy, rr, rr, [&](int x, int y, float u, float v) {
      o.set(x, y, ramp_at(kLeaf, 0.25f + 0.3f * side + 0.35f * dome_light(u, v), x, y, 0.6f));
    });
  }
  outline(o, kInk);
  // Berries go on after the outline as single pixels, so none of them gets a ring.
  for (int i = 0; i < 5; ++i) o.set(r.irange(10, 22), r.irange(10, 22), hex(0xd04050));  // berries
  blit_over(t, o, 0, 0);
}

void deco_flowers(Img& t) {
  Img o(T, T);
  Rng r(281);
  const Col petals[] = {hex(0xf6f0dc), hex(0xf2d46e), hex(0xe06a8a), hex(0x8ab2e6), hex(0xc08ae0)};
  for (int i = 0; i < 9; ++i) {
    int x = r.irange(6, 25), y = r.irange(8, 26);
    line(o, x, y, x + r.irange(-1, 1), y + 4, kLeaf[4]);
    o.set(x + 1, y + 3, kLeaf[6]);
    Col c = petals[i % 5];
    for (auto [dx, dy] : {std::pair<int, int>{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) o.set(x + dx, y + dy, c);
    o.set(x, y, hex(0xf2a020));
  }
  outline(o, alpha(kLeaf[0], 0.8f));
  blit_over(t, o, 0, 0);
}

void deco_mushrooms(Img& t) {
  Img o(T, T);
  struct M {
    float x, y, s;
  };
  // Three mushrooms from one drawing, all measurements scaled by s. The later ones cover the
  // earlier, while their shadows go into t and stay below all three.
  for (M m : {M{11, 20, 1.0f}, M{20, 15, 1.3f}, M{22, 24, 0.8f}}) {
    ground_shadow(t, m.x + 1, m.y + 5 * m.s, 4 * m.s, 1.5f * m.s, 0.35f);
    rect(o, static_cast<int>(m.x - 1.2f * m.s), static_cast<int>(m.y), static_cast<int>(2.6f * m.s), static_cast<int>(5 * m.s), kBone[4]);
    each_ellipse(m.x, m.y, 5 * m.s, 3.5f * m.s, [&](int x, int y, float u, float v) {
      // Leaves out the bottom of the ellipse, which gives the cap a flat underside with the stalk
      // showing below it.
      if (v > 0.35f) return;
      o.set(x, y, ramp_at(kRed, 0.3f + 0.7f * dome_light(u, v * 0.8f), x, y, 0.5f));
    });
    o.set(static_cast<int>(m.x - 2 * m.s), static_cast<int>(m.y - 1.5f * m.s), kBone[5]);
    o.set(static_cast<int>(m.x + 1.5f * m.s), static_cast<int>(m.y - 2.2f * m.s), kBone[5]);
    o.set(static_cast<int>(m.x + 0.3f * m.s), static_cast<int>(m.y - 0.5f * m.s), kBone[5]);
  }
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_cobweb(Img& t) {
  Col c = hex(0xe8e4ee, 170);
  for (int k = 0; k < 5; ++k) {
    // Five threads from the top-left corner, spread over a quarter turn from level to straight
    // down.
    float a = k * 0.39f;
    line(t, 0, 0, static_cast<int>(std::cos(a) * 30), static_cast<int>(std::sin(a) * 30), c);
  }
  for (int ring = 1; ring <= 4; ++ring) {
    float d = ring * 6.5f;
    for (int k = 0; k < 4; ++k) {
      float a0 = k * 0.39f, a1 = (k + 1) * 0.39f;
      float sag = 1.5f;
      int x0 = static_cast<int>(std::cos(a0) * d), y0 = static_cast<int>(std::sin(a0) * d);
      int x1 = static_cast<int>(std::cos(a1) * d), y1 = static_cast<int>(std::sin(a1) * d);
      // The middle of each stretch is drawn 1.5 pixels nearer the corner, so the ring hangs
      // inwards between the threads. Pixels are set, not blended, so crossings are no brighter
      // than the threads.
      int mx = static_cast<int>((x0 + x1) / 2 - sag), my = static_cast<int>((y0 + y1) / 2 - sag);
      line(t, x0, y0, mx, my, c);
      line(t, mx, my, x1, y1, c);
    }
  }
}

void deco_sack(Img& t) {
  ground_shadow(t, 17, 27, 10, 3.5f);
  Img o(T, T);
  shade_ellipse(o, 16, 20, 9, 8, kSand, 0.15f, 0.95f);
  std::vector<float> neck = {12, 13, 20, 13, 18, 7, 14, 7};
  each_poly(neck, [&](int x, int y) { o.set(x, y, ramp_at(kSand, 0.55f - (x - 16) * 0.05f, x, y, 0.5f)); });
  rect(o, 13, 11, 6, 2, kWood[3]);
  ellipse(o, 16, 6.5f, 3.5f, 1.5f, kSand[5]);
  line(o, 13, 18, 14, 24, kSand[2]);
  line(o, 19, 17, 21, 22, kSand[2]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_urn(Img& t) {
  ground_shadow(t, 17, 28, 9, 3);
  Img o(T, T);
  for (int y = 6; y < 28; ++y) {
    float fy = (y - 6) / 22.0f;
    // The outline from top to bottom: a lip of 4.5 pixels to each side, a neck of 3.5, then a
    // belly following part of a sine up to 9.
    float half = fy < 0.15f ? 4.5f : (fy < 0.25f ? 3.5f : 3.5f + 5.5f * std::sin((fy - 0.25f) / 0.75f * 3.1416f * 0.85f + 0.3f));
    for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
      float u = (x + 0.5f - 16) / half;
      float v = 0.3f + 0.6f * (1 - u * u) - 0.3f * u;
      bool stripe = y == 15 || y == 16 || y == 22;
      o.set(x, y, stripe ? ramp_at(kGold, v, x, y, 0.4f) : ramp_at(kTeal, v, x, y, 0.4f));
    }
  }
  ellipse(o, 16, 6, 4.5f, 1.5f, kTeal[1]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_stalagmite(Img& t) {
  ground_shadow(t, 17, 28, 11, 3.5f);
  Img o(T, T);
  auto spike = [&](float cx, float base, float w, float h) {
    // An uneven spike: w is its half-width at the foot and h its height. The corners at 0.6 and
    // 0.5 of the height differ so that the sides do not mirror each other.
    std::vector<float> p = {cx - w, base, cx - w * 0.3f, base - h * 0.6f, cx + 0.5f, base - h, cx + w * 0.45f, base - h * 0.5f, cx + w, base};
    each_poly(p, [&](int x, int y) {
      float u = (x - cx) / w;
      float ring = std::sin(y * 1.3f) * 0.05f;
      o.set(x, y, ramp_at(kStone, 0.55f - u * 0.35f + ring - (y > base - 3 ? 0.1f : 0), x, y, 0.5f));
    });
  };
  spike(13, 29, 7, 25);
  spike(22, 29, 5, 15);
  spike(7, 29, 3.5f, 9);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_grate(Img& t) {
  Img o(T, T);
  rect(o, 6, 6, 20, 20, kIron[3]);
  rect(o, 6, 6, 20, 1, kIron[5]);
  rect(o, 6, 6, 1, 20, kIron[4]);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) {
      // Every fourth row and column is a bar. The rest are holes, near black, with a slightly
      // lighter top row to suggest depth.
      bool bar = (x - 8) % 4 == 3 || (y - 8) % 4 == 3;
      o.set(x, y, bar ? kIron[4] : hex(0x08060a));
      if (!bar && (y - 8) % 4 == 0) o.set(x, y, hex(0x1a2030));
    }
  for (int x : {7, 24})
    for (int y : {7, 24}) o.set(x, y, kIron[6]);
  outline(o, kInk);
  blit_over(t, o, 0, 0);
}

void deco_runes(Img& t) {
  Col c = hex(0x9a6cff, 230), d = hex(0x5e34c0, 200);
  glow(t, 16, 16, 16, hex(0x7a4cff), 0.3f);
  each_ellipse(16, 16, 14, 14, [&](int x, int y, float u, float v) {
    float r = std::sqrt(u * u + v * v);
    if (r > 0.86f) t.set(x, y, c);
    else if (r > 0.78f && r < 0.82f) t.set(x, y, d);
  });
  // A five-pointed star joined point to point.
  float px[5], py[5];
  for (int k = 0; k < 5; ++k) {
    float a = -1.5708f + k * 1.2566f;
    px[k] = 16 + std::cos(a) * 11;
    py[k] = 16 + std::sin(a) * 11;
  }
  for (int k = 0; k < 5; ++k)
    line(t, static_cast<int>(px[k]), static_cast<int>(py[k]), static_cast<int>(px[(k + 2) % 5]), static_cast<int>(py[(k + 2) % 5]), c);
  for (int k = 0; k < 5; ++k) {
    t.set(static_cast<int>(px[k]), static_cast<int>(py[k]), hex(0xe0d0ff));
  }
}

void deco_stairs(Img& t) {
  // Steps going down into the dark between two side walls; each step is a
  // lit stone tread over a shadowed riser, narrower and dimmer the deeper it is.
  rect(t, 3, 3, 26, 26, hex(0x0a0810));
  for (int st = 0; st < 6; ++st) {
    // Steps are four rows apart and one column narrower on each side. Three rows are painted, from
    // light tread to dark riser, and the fourth stays dark; the last step starts at row 23.
    int y = 3 + st * 4, inset = st;
    float depth = st / 5.0f;
    for (int x = 6 + inset; x < 26 - inset; ++x) {
      t.set(x, y, ramp_at(kFlag, 0.95f - depth * 0.75f, x, y, 0.3f));
      t.set(x, y + 1, ramp_at(kFlag, 0.7f - depth * 0.6f, x, y + 1, 0.5f));
      t.set(x, y + 2, ramp_at(kFlag, 0.22f - depth * 0.2f, x, y + 2, 0.5f));
    }
  }
  // Side walls leaning in with the depth.
  for (int y = 3; y < 29; ++y) {
    // Whole-number division gives the same inset as the step at that height, so the walls meet the
    // ends of the steps without a gap.
    int inset = (y - 3) / 4;
    for (int x = 3; x < 6 + inset; ++x) t.set(x, y, ramp_at(kStone, x == 3 ? 0.75f : 0.5f - (y - 3) * 0.01f, x, y, 0.4f));
    for (int x = 26 - inset; x < 29; ++x) t.set(x, y, ramp_at(kStone, x == 28 ? 0.15f : 0.32f - (y - 3) * 0.008f, x, y, 0.4f));
  }
  for (int x = 3; x < 29; ++x) {
    t.set(x, 2, kStone[6]);
    t.set(x, 3, kStone[4]);
  }
  outline(t, kInk);
}

void deco_reeds(Img& t) {
  // Lily pads with a flower on the water, and a clump of reeds with cattails.
  Img o(T, T);
  for (auto [cx, cy, r] : std::vector<std::tuple<float, float, float>>{{10, 20, 6.5f}, {20, 26, 4.0f}, {6, 9, 3.5f}}) {
    each_ellipse(cx, cy, r, r * 0.72f, [&](int x, int y, float u, float v) {
      // Leaves out a wedge that opens to the right, the slit in the lily pad.
      if (u > 0.1f && std::fabs(v) < 0.15f + u * 0.1f) return;  // the notch
      float vein = (std::fabs(u + v) < 0.08f || std::fabs(u - v) < 0.08f) ? -0.12f : 0;
      o.set(x, y, ramp_at(kGrass, 0.45f + 0.45f * dome_light(u, v) + vein, x, y, 0.5f));
    });
  }
  each_ellipse(8, 18.5f, 2.2f, 1.6f, [&](int x, int y, float, float) { o.set(x, y, hex(0xf0a0c0)); });
  o.set(8, 17, hex(0xfff0f4));
  o.set(7, 18, hex(0xfff0f4));
  o.set(8, 18, hex(0xf2d46e));
  struct Reed {
    int x, top, lean;
  };
  for (Reed rd : {Reed{22, 6, -1}, Reed{24, 3, 0}, Reed{26, 7, 1}, Reed{28, 11, 2}, Reed{20, 12, -2}}) {
    line(o, rd.x, 22, rd.x + rd.lean, rd.top, kGrass[rd.x % 4 == 0 ? 5 : 3]);
    // The reed at column 20 carries no cattail, for variety. The heads sit at the leaning tip, not
    // above the root.
    if (rd.x != 20) rect(o, rd.x + rd.lean, rd.top + 1, 2, 4, kWood[3]);
    if (rd.x != 20) o.set(rd.x + rd.lean, rd.top + 1, kWood[5]);
  }
  outline(o, alpha(kInk, 0.85f));
  blit_over(t, o, 0, 0);
}

struct TileDef {
  // Sets the picture's place in the atlas, so it must be from 0 to 63. The position in the list
  // does not matter to make_tiles, only to the order that --list prints.
  int value;
  const char* name;
  // Left empty for the two values that stand for nothing; make_tiles skips those and their cells
  // stay clear. The function is given a clear 32-pixel picture.
  std::function<void(Img&)> draw;
};

// Every tile value and its name, for room authors. Values 0..31 are ground
// (floors and walls, opaque), 32..63 decorations drawn over ground.
std::vector<TileDef> tile_defs() {
  // Many entries pass their own value as the seed, so tiles made by one function differ. Changing
  // a seed redraws that tile. check_outputs requires the results for 1 to 31 to be opaque
  // throughout.
  return {
      {0, "none (empty)", nullptr},
      {1, "doorway threshold", tile_threshold},
      {2, "stone flags", [](Img& t) { tile_flags(t, 2, 0); }},
      {3, "stone flags, cracked", [](Img& t) { tile_flags(t, 3, 3); }},
      {4, "dirt", [](Img& t) { tile_dirt(t, 4); }},
      {5, "grass", [](Img& t) { tile_grass(t, 5, 0); }},
      {6, "wooden planks", [](Img& t) { tile_planks(t, 6); }},
      {7, "cave floor", [](Img& t) { tile_cave(t, 7); }},
      {8, "closed door (barred)", tile_door},
      {9, "chequered marble", [](Img& t) { tile_checker(t); }},
      {10, "water", tile_water},
      {11, "lava", tile_lava},
      {12, "grass with flowers", [](Img& t) { tile_grass(t, 12, 7); }},
      {13, "mossy stone flags", [](Img& t) { tile_flags(t, 13, 1); moss(t, 13, 0.42f); }},
      {14, "cobblestones", [](Img& t) { tile_cobbles(t, 14); }},
      {15, "sand", [](Img& t) { tile_sand(t, 15); }},
      {16, "red brick wall", [](Img& t) { tile_brick(t, kBrick, 16, 0.5f); }},
      {17, "grey brick wall", [](Img& t) { tile_brick(t, kStone, 17, 0.36f); }},
      {18, "stone block wall", [](Img& t) { tile_blocks(t, 18, kStone); }},
      {19, "dark rock", [](Img& t) { tile_facets(t, kRock, 19, 11.0f, 0, 0.5f, false); }},
      {20, "hedge", tile_hedge},
      {21, "tree", tile_tree},
      {22, "log palisade", tile_palisade},
      {23, "mossy stone wall", [](Img& t) { tile_blocks(t, 23, kStone); moss(t, 23, 0.35f); }},
      {24, "water edge (bank to the north)", [](Img& t) { tile_shore(t, false); }},
      {25, "lava edge (rock to the north)", [](Img& t) { tile_shore(t, true); }},
      {26, "chasm", tile_pit},
      {27, "wooden bridge (east-west)", tile_bridge},
      {28, "red temple tiles", tile_temple},
      {29, "slate tiles", tile_small_tiles},
      {30, "crystal wall", [](Img& t) { tile_facets(t, kIce, 30, 8.0f, 4, 0.55f, true); }},
      {31, "dark brick wall, cracked", [](Img& t) {
         tile_brick(t, kRock, 31, 0.55f);
         Rng r(31);
         for (int i = 0; i < 3; ++i) crack(t, r, r.irange(3, 28), r.irange(3, 28), r.irange(6, 10), kRock);
       }},
      {32, "nothing (empty decoration)", nullptr},
      {33, "red rug", [](Img& t) { deco_rug(t, kRed, kGold); }},
      {34, "floor crack", deco_crack},
      {35, "moss", deco_moss},
      {36, "skull and crossbones", deco_skull},
      {37, "barrel", deco_barrel},
      {38, "crate", deco_crate},
      {39, "wall torch", deco_torch},
      {40, "pillar", deco_pillar},
      {41, "statue", deco_statue},
      {42, "potted plant", deco_plant},
      {43, "rubble", deco_rubble},
      {44, "red carpet, east-west", [](Img& t) { deco_carpet(t, false); }},
      {45, "red carpet, north-south", [](Img& t) { deco_carpet(t, true); }},
      {46, "banner", deco_banner},
      {47, "puddle", deco_puddle},
      {48, "chest", deco_chest},
      {49, "bookshelf", deco_bookshelf},
      {50, "table with scroll", deco_table},
      {51, "candelabrum", deco_candles},
      {52, "bush", deco_bush},
      {53, "flowers", deco_flowers},
      {54, "mushrooms", deco_mushrooms},
      {55, "cobweb (top-left corner)", deco_cobweb},
      {56, "scattered bones", deco_bones},
      {57, "sack", deco_sack},
      {58, "urn", deco_urn},
      {59, "stalagmites", deco_stalagmite},
      {60, "floor grate", deco_grate},
      {61, "rune circle", deco_runes},
      {62, "stairs down", deco_stairs},
      {63, "lily pads and reeds", deco_reeds},
  };
}

// ---------------------------------------------------------------------------
// Characters: drawn from shapes at sub-pixel positions, lit from the upper left,
// then outlined, so every frame shares one style.

enum Dir { kLeft = 0, kUp = 1, kRight = 2, kDown = 3 };

// Feet positions for the four walk frames: forward/back offsets of each foot.
const int kStride[4][2] = {{0, 0}, {2, -2}, {0, 0}, {-2, 2}};
// The body rises one pixel in frames 1 and 3, when the feet are apart, and is back down in the two
// standing frames.
const int kBob[4] = {0, -1, 0, -1};

void mage_staff(Img& im, float x, float top, float bottom, bool bright) {
  stroke(im, x, top + 2, x, bottom, 1.6f, 1.6f, kWood[4]);
  for (int y = static_cast<int>(top + 3); y < static_cast<int>(bottom); ++y) im.set(static_cast<int>(x - 0.5f), y, kWood[6]);
  // A claw of wood holding the crystal.
  im.set(static_cast<int>(x - 2), static_cast<int>(top + 1), kWood[3]);
  im.set(static_cast<int>(x + 1), static_cast<int>(top + 1), kWood[2]);
  // The crystal starts from a level of 0.5 while casting and 0.2 otherwise, so it looks lit from
  // within even before the glow is added.
  ellipse_shade(im, x - 0.5f, top, 2.3f, 2.3f, kTeal, [&](float u, float v) { return (bright ? 0.5f : 0.2f) + 0.8f * dome_light(u, v); });
  im.set(static_cast<int>(x - 1.5f), static_cast<int>(top - 1), hex(0xf0fff8));
}

void mage_hat(Img& im, float cx, float brim_y, float tip_dx, bool front) {
  // The cone, its tip flopping to one side, then a gold band and the brim.
  std::vector<float> cone = {cx - 5.0f, brim_y, cx + 5.0f, brim_y, cx + 2.5f + tip_dx * 0.3f, brim_y - 5,
                             cx + tip_dx, brim_y - 9.5f, cx - 2.0f + tip_dx * 0.4f, brim_y - 5};
  poly_shade(im, cone, kBlue, [&](float x, float y) { return 0.62f - (x - cx) * 0.07f - (brim_y - y) * 0.0f; });
  for (int y = static_cast<int>(brim_y - 8); y < brim_y - 1; ++y)  // a fold of light down the cone
    im.set(static_cast<int>(cx - 1.5f + tip_dx * (brim_y - y) / 12.0f), y, kBlue[6]);
  for (int x = static_cast<int>(cx - 5); x < cx + 5; ++x) {
    im.set(x, static_cast<int>(brim_y - 2), kGold[x < cx ? 5 : 4]);
    im.set(x, static_cast<int>(brim_y - 1), kGold[x < cx ? 3 : 2]);
  }
  if (front) im.set(static_cast<int>(cx), static_cast<int>(brim_y - 2), kGold[6]);
  ellipse_shade(im, cx, brim_y + 0.5f, 9.0f, 2.6f, kBlue, [&](float u, float v) { return 0.5f - v * 0.25f - u * 0.12f; });
  // Light catches the top edge of the brim either side of the cone.
  int lip = static_cast<int>(brim_y - 1.0f);
  for (int x = static_cast<int>(cx - 7); x < cx + 7; ++x)
    if (!im.get(x, lip).a) im.set(x, lip, kBlue[5]);
  // A star stitched on the cone.
  im.set(static_cast<int>(cx + tip_dx * 0.2f), static_cast<int>(brim_y - 5), kGold[6]);
}

void mage_robe(Img& im, float cx, float top, float hem, float sway, bool back) {
  // Only the hem moves with `sway`; the shoulders stay put. The folds and the gold line below use
  // the same slant, in proportion to the depth, so they swing with the cloth.
  std::vector<float> robe = {cx - 4.5f, top, cx + 4.5f, top, cx + 7.0f + sway, hem, cx - 7.0f + sway, hem};
  poly_shade(im, robe, kBlue, [&](float x, float y) {
    float u = (x - cx) / 7;
    float fold = std::sin((x - cx - sway * (y - top) / (hem - top)) * 1.3f) * 0.07f;
    return 0.5f - u * 0.2f + fold - (y > hem - 2 ? 0.12f : 0);
  });
  // Gold trim along the hem, and down the front.
  for (int x = static_cast<int>(cx - 7 + sway); x <= cx + 6 + sway; ++x) im.set(x, static_cast<int>(hem - 1), kGold[x < cx ? 4 : 3]);
  // The front trim is left out when `back` is set. draw_mage passes it for the side view as well.
  if (!back)
    for (int y = static_cast<int>(top + 5); y < hem - 1; ++y) im.set(static_cast<int>(cx + sway * (y - top) / (hem - top)), y, kGold[3]);
}

Img draw_mage(int dir, int frame, bool cast) {
  Img im(T, T);
  bool mirror = dir == kLeft;
  // Facing left is drawn as facing right and flipped at the end, so from here on dir is not kLeft.
  // The flip also moves the staff to the other side.
  if (mirror) dir = kRight;
  bool side = dir == kLeft || dir == kRight;
  int bob = cast ? 0 : kBob[frame];
  float cx = 16;
  float y0 = static_cast<float>(bob);
  // Casting uses one still pose: no stride, no bob and no sway, whatever the frame.
  int fa = cast ? 0 : kStride[frame][0], fb = cast ? 0 : kStride[frame][1];
  // Feet first: they sit under the hem.
  if (side) {
    ellipse_shade(im, cx - 1 + fb * 1.2f, 28, 2.6f, 1.6f, kWood, [](float u, float v) { return 0.1f + 0.3f * dome_light(u, v); });
    ellipse_shade(im, cx + 1 + fa * 1.2f, 28, 2.8f, 1.7f, kWood, [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
  } else {
    ellipse_shade(im, cx - 3, 28.0f + (fa > 0 ? 0.5f : 0) - (fa < 0 ? 1 : 0), 2.4f, 1.8f, kWood, [](float u, float v) { return 0.15f + 0.5f * dome_light(u, v); });
    ellipse_shade(im, cx + 3, 28.0f + (fb > 0 ? 0.5f : 0) - (fb < 0 ? 1 : 0), 2.4f, 1.8f, kWood, [](float u, float v) { return 0.1f + 0.4f * dome_light(u, v); });
  }
  float sway = cast ? 0.0f : (frame == 1 ? 0.7f : (frame == 3 ? -0.7f : 0.0f));
  if (side) sway = cast ? 0.0f : (frame == 1 || frame == 3 ? -0.6f : 0.0f);
  bool back = dir == kUp;
  // Seen from the front the staff is on the left of the picture, and from the back on the right:
  // the same hand of the figure in both.
  float staff_x = dir == kDown ? 7.5f : (dir == kUp ? 24.5f : 25.5f);
  float staff_top = cast ? 1.5f : 9.0f + y0;
  // In the back view the staff is in front of nothing; draw it first in front view so the sleeve covers the grip.
  if (!side && !back) mage_staff(im, staff_x, staff_top, 28 + y0, cast);
  mage_robe(im, cx, 16 + y0, 27.5f + y0, sway, back || side);
  // Belt.
  for (int x = static_cast<int>(cx - 5); x < cx + 5; ++x) {
    im.set(x, static_cast<int>(21 + y0), kWood[3]);
    im.set(x, static_cast<int>(20 + y0), kWood[5]);
  }
  if (!back && !side) {
    rect(im, static_cast<int>(cx - 1), static_cast<int>(20 + y0), 2, 2, kGold[5]);
  }
  // A red scarf round the neck.
  ellipse_shade(im, cx, 16.5f + y0, 5.0f, 2.0f, kRed, [](float u, float v) { return 0.5f + 0.4f * dome_light(u, v); });
  if (side) {
    // Scarf tail streaming back.
    float bx = dir == kRight ? cx - 5 : cx + 5;
    // The tail's end lifts by one pixel on odd frames, so the scarf flaps as the mage walks.
    stroke(im, bx + (dir == kRight ? 1.0f : -1.0f), 17 + y0, bx + (dir == kRight ? -1.5f : 1.5f), 21 + y0 - (frame & 1), 2.0f, 1.6f, kRed[3]);
  }
  // Head: face below the brim, hair around it.
  float hy = 12.5f + y0;
  if (back) {
    ellipse_shade(im, cx, hy, 5.2f, 4.4f, kWood, [](float u, float v) { return 0.45f + 0.45f * dome_light(u, v); });
  } else if (side) {
    ellipse_shade(im, cx - 0.5f, hy, 5.0f, 4.4f, kWood, [](float u, float v) { return 0.4f + 0.45f * dome_light(u, v); });
    ellipse_shade(im, cx + 2.4f, hy + 0.8f, 3.5f, 3.6f, kSkin, [](float u, float v) { return 0.55f + 0.45f * dome_light(u, v); });
    im.set(static_cast<int>(cx + 6.0f), static_cast<int>(hy + 1), kSkin[4]);  // nose
    im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 0.5f), kInk);
    im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 1.5f), kInk);
    im.set(static_cast<int>(cx + 2), static_cast<int>(hy + 2.0f), hex(0xe8907a));
    im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 3.2f), kSkin[2]);
  } else {
    ellipse_shade(im, cx, hy - 0.5f, 5.4f, 4.4f, kWood, [](float u, float v) { return 0.45f + 0.4f * dome_light(u, v); });
    ellipse_shade(im, cx, hy + 0.8f, 4.0f, 3.6f, kSkin, [](float u, float v) { return 0.55f + 0.45f * dome_light(u, v); });
    // Eyes with a catch-light, rosy cheeks.
    for (int ex : {-2, 1}) {
      im.set(static_cast<int>(cx) + ex, static_cast<int>(hy + 0.5f), kInk);
      im.set(static_cast<int>(cx) + ex, static_cast<int>(hy + 1.5f), kInk);
    }
    im.set(static_cast<int>(cx) - 4, static_cast<int>(hy + 2), hex(0xe8907a));
    im.set(static_cast<int>(cx) + 3, static_cast<int>(hy + 2), hex(0xe8907a));
    im.set(static_cast<int>(cx), static_cast<int>(hy + 3.2f), kSkin[2]);
  }
  float tip = side ? -5.0f : 3.0f;
  if (back) tip = -3.0f;
  // Comes after the head, so the brim covers its top. The tip falls backwards in the side view and
  // to either side in the other two.
  mage_hat(im, side ? cx - 1.5f : cx, 9.5f + y0, tip, !back && !side);
  // Sleeves and hands.
  if (side) {
    float hand_x = staff_x - 0.5f, hand_y = cast ? 10.0f : 20.5f + y0;
    // In the side view the staff is drawn now, over the robe, and the arm and hand then go over
    // the staff so that the hand appears to grip it.
    mage_staff(im, staff_x, cast ? 1.5f : staff_top, cast ? 20.0f : 28 + y0, cast);
    stroke(im, cx + 0.5f, 17.5f + y0, hand_x - 1.5f, hand_y + 0.5f, 3.6f, 3.0f, kBlue[4]);
    stroke(im, cx + 0.5f, 18.5f + y0, hand_x - 2.0f, hand_y + 1.5f, 1.0f, 1.0f, kBlue[2]);
    ellipse(im, hand_x, hand_y, 1.6f, 1.6f, kSkin[4]);
  } else {
    float lx = cx - 6.2f, rx = cx + 6.2f;
    float ly = 19.5f + y0, ry = 19.5f + y0;
    // Swing the arms against the feet.
    if (!cast) {
      // The foot offsets of 2 and -2 move the sleeves by 0.8 of a pixel in opposite directions.
      ly += fa * 0.4f;
      ry += fb * 0.4f;
    }
    bool staff_left = !back;  // the staff is in the right hand
    // The arm that holds the staff goes up to row 12 for casting, and the other stays where it
    // was.
    if (cast && staff_left) ly = 12;
    if (cast && !staff_left) ry = 12;
    ellipse_shade(im, lx, ly, 2.2f, 3.4f, kBlue, [](float u, float v) { return 0.45f + 0.4f * dome_light(u, v); });
    ellipse_shade(im, rx, ry, 2.2f, 3.4f, kBlue, [](float u, float v) { return 0.3f + 0.3f * dome_light(u, v); });
    if (back) mage_staff(im, staff_x, staff_top, 28 + y0, cast);
    ellipse(im, lx + (staff_left ? 0.5f : 0), ly + 3, 1.5f, 1.4f, kSkin[4]);
    ellipse(im, rx, ry + 3, 1.5f, 1.4f, kSkin[3]);
  }
  // Must come before the glow: parts of the light are opaque enough to count as solid, and would
  // be given an ink edge.
  outline(im, kInk);
  if (cast) {
    // The crystal blazes.
    float gx = side ? staff_x - 0.5f : staff_x - 0.5f, gy = 1.5f;
    glow(im, gx, gy + 1, 9, hex(0x9ff0e0), 0.8f);
    glow(im, gx, gy + 1, 4, hex(0xffffff), 0.9f);
    for (int k = 0; k < 4; ++k) {
      float a = 0.4f + k * 1.5708f;
      im.blend(static_cast<int>(gx + std::cos(a) * 6), static_cast<int>(gy + 1 + std::sin(a) * 6), hex(0xe8fff8), 0.9f);
    }
  }
  // The flip comes last, so outline and glow are mirrored together with the figure.
  return mirror ? flip_h(im) : im;
}

Img make_player() {
  Img sheet(256, 256);
  // One row for each direction, in the order of Dir. Columns 0 to 3 are the walk and column 4 the
  // casting pose; check_outputs holds the sheet to this.
  for (int dir = 0; dir < 4; ++dir) {
    for (int f = 0; f < 4; ++f) blit(sheet, draw_mage(dir, f, false), f * T, dir * T);
    blit(sheet, draw_mage(dir, 0, true), 4 * T, dir * T);
  }
  // The shadow under the feet: soft, darker in the middle.
  Img sh(T, T);
  each_ellipse(16, 27.5f, 9, 3.2f, [&](int x, int y, float u, float v) {
    // Half strength out to 0.6 of the radius, then fading to 0.18 at the rim, stored as alpha 128
    // and 46.
    float d = std::sqrt(u * u + v * v);
    sh.set(x, y, Col{0, 0, 0, to_u8(255 * (d < 0.6f ? 0.5f : 0.5f - (d - 0.6f) * 0.8f))});
  });
  blit(sheet, sh, 5 * T, 0);
  return sheet;
}

// The common foe: a small horned imp with bat wings, red against the blue mage.
Img draw_imp(int dir, int frame) {
  Img im(T, T);
  // Handled as in draw_mage: left is right, flipped at the end.
  bool mirror = dir == kLeft;
  if (mirror) dir = kRight;
  bool side = dir == kRight, back = dir == kUp;
  float y0 = static_cast<float>(kBob[frame]);
  int fa = kStride[frame][0], fb = kStride[frame][1];
  // The wing tips rise two pixels on the frames in which the body rises.
  float flap = (frame == 1 || frame == 3) ? -2.0f : 0.0f;
  float cx = 16;
  // dir_x is -1 or 1 and mirrors the whole wing about its root at sx. `near` only makes it
  // lighter, for the view in which the wings are in front of the body.
  auto wing = [&](float sx, float dir_x, bool near) {
    // A bat wing: three finger bones with membrane between.
    float bx = sx, by = 17 + y0;
    std::vector<float> p = {bx, by - 1, bx + dir_x * 6, by - 7 + flap, bx + dir_x * 10, by - 4 + flap,
                            bx + dir_x * 9, by + 1 + flap * 0.5f, bx + dir_x * 6, by - 0.5f, bx + dir_x * 4, by + 3};
    poly_shade(im, p, kPurple, [&](float x, float y) { return (near ? 0.45f : 0.3f) - (y - by) * 0.03f + dir_x * (x - bx) * 0.01f; });
    line(im, static_cast<int>(bx), static_cast<int>(by - 1), static_cast<int>(bx + dir_x * 6), static_cast<int>(by - 7 + flap), kPurple[near ? 5 : 4]);
    line(im, static_cast<int>(bx + dir_x * 6), static_cast<int>(by - 7 + flap), static_cast<int>(bx + dir_x * 10), static_cast<int>(by - 4 + flap), kPurple[near ? 5 : 4]);
  };
  // A curved tail in two strokes with a barb at its end; dx chooses the side it swings to.
  auto tail = [&](float sx, float sy, float dx) {
    stroke(im, sx, sy, sx + dx * 5, sy + 2, 2.0f, 1.2f, kRed[3]);
    stroke(im, sx + dx * 5, sy + 2, sx + dx * 7, sy - 3, 1.2f, 1.0f, kRed[3]);
    std::vector<float> barb = {sx + dx * 7 - 2, sy - 3, sx + dx * 7 + 2, sy - 3, sx + dx * 7, sy - 7};
    poly(im, barb, kRed[4]);
  };
  auto horn = [&](float x, float y, float dx) {
    std::vector<float> p = {x - 1.5f, y + 1, x + 1.5f, y + 1, x + dx * 2.5f, y - 4.5f};
    poly_shade(im, p, kBone, [&](float, float yy) { return 0.9f - (y - yy) * 0.02f; });
  };
  if (!side) {
    if (!back) {
      // Seen from the front, wings and tail are painted first so that the body hides their roots.
      // The back view paints them after body and head instead.
      wing(cx - 5, -1, false);
      wing(cx + 5, 1, false);
      tail(cx + 5, 25 + y0, 1);
    }
    // Feet with claws.
    for (int k = 0; k < 2; ++k) {
      // The foot whose offset is negative is lifted by one pixel. In the standing frames both
      // offsets are 0 and both feet are down.
      float fx = cx + (k ? 3.5f : -3.5f), fy = 27.5f + ((k ? fb : fa) < 0 ? -1.0f : 0.0f);
      ellipse_shade(im, fx, fy, 2.5f, 1.8f, kRed, [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
    }
    // Pot belly and body.
    ellipse_shade(im, cx, 21 + y0, 6.5f, 5.5f, kRed, [](float u, float v) { return 0.2f + 0.75f * dome_light(u, v); });
    if (!back) ellipse_shade(im, cx, 22 + y0, 3.8f, 3.4f, kSkin, [](float u, float v) { return 0.35f + 0.5f * dome_light(u, v); });
    // Arms with claws out.
    for (int k = 0; k < 2; ++k) {
      float sgn = k ? 1.0f : -1.0f;
      // Each arm follows the opposite foot: arm 1 uses fa, while foot 1 uses fb.
      float ay = 20 + y0 + (k ? fa : fb) * 0.5f;
      stroke(im, cx + sgn * 5, 18 + y0, cx + sgn * 8, ay + 2, 2.4f, 2.0f, kRed[k ? 2 : 4]);
      for (int c = -1; c <= 1; ++c) im.set(static_cast<int>(cx + sgn * 8.5f + c), static_cast<int>(ay + 4), kBone[5]);
    }
    // Head: big, with pointed ears and horns.
    float hy = 12 + y0;
    for (int k = 0; k < 2; ++k) {
      float sgn = k ? 1.0f : -1.0f;
      std::vector<float> ear = {cx + sgn * 4, hy - 2, cx + sgn * 11, hy - 3.5f, cx + sgn * 5, hy + 2};
      poly_shade(im, ear, kRed, [&](float, float) { return k ? 0.35f : 0.6f; });
      horn(cx + sgn * 3.5f, hy - 4.5f, sgn * 0.6f);
    }
    ellipse_shade(im, cx, hy, 6.5f, 5.8f, kRed, [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
    if (!back) {
      // Glowing eyes, a toothy grin.
      for (int k = 0; k < 2; ++k) {
        // The eyes cover columns 12 to 14 and 17 to 19. Their pupils sit in columns 14 and 17, the
        // inner ones, so the imp squints at the viewer.
        int ex = static_cast<int>(cx) + (k ? 1 : -4);
        rect(im, ex, static_cast<int>(hy - 1), 3, 3, hex(0xfde47c));
        im.set(ex + (k ? 0 : 2), static_cast<int>(hy), kInk);
        im.set(ex + (k ? 0 : 2), static_cast<int>(hy + 1), kInk);
        // Paints out the upper outer corner of each eye, so the brows seem to slope.
        im.set(ex + (k ? 2 : 0), static_cast<int>(hy - 1), kRed[3]);  // a frown
      }
      for (int x = -3; x <= 2; ++x) im.set(static_cast<int>(cx) + x, static_cast<int>(hy + 3), kInk);
      im.set(static_cast<int>(cx) - 2, static_cast<int>(hy + 4), kBone[5]);
      im.set(static_cast<int>(cx) + 1, static_cast<int>(hy + 4), kBone[5]);
      im.set(static_cast<int>(cx) - 4, static_cast<int>(hy + 2), kInk);
      im.set(static_cast<int>(cx) + 3, static_cast<int>(hy + 2), kInk);
    } else {
      wing(cx - 3, -1, true);
      wing(cx + 3, 1, true);
      tail(cx + 1, 24 + y0, 1);
      // A ridge of spines down the back of the head.
      for (int k = 0; k < 3; ++k) im.set(static_cast<int>(cx), static_cast<int>(hy - 2 + k * 2), kRed[1]);
    }
  } else {
    wing(cx - 2, -1, false);
    tail(cx - 5, 24 + y0, -1);
    ellipse_shade(im, cx - 1 + fb, 27.5f, 2.6f, 1.7f, kRed, [](float u, float v) { return 0.1f + 0.4f * dome_light(u, v); });
    ellipse_shade(im, cx + 1 + fa, 27.5f, 2.8f, 1.8f, kRed, [](float u, float v) { return 0.25f + 0.5f * dome_light(u, v); });
    ellipse_shade(im, cx, 21 + y0, 5.5f, 5.5f, kRed, [](float u, float v) { return 0.2f + 0.75f * dome_light(u, v); });
    ellipse_shade(im, cx + 2, 22 + y0, 2.8f, 3.3f, kSkin, [](float u, float v) { return 0.35f + 0.5f * dome_light(u, v); });
    float hy = 12 + y0;
    std::vector<float> ear = {cx - 2, hy - 2, cx - 10, hy - 4, cx - 3, hy + 2};
    poly_shade(im, ear, kRed, [&](float, float) { return 0.45f; });
    horn(cx + 1, hy - 4.5f, -0.8f);
    ellipse_shade(im, cx, hy, 6.0f, 5.8f, kRed, [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
    // A snout, one eye, a grin.
    ellipse_shade(im, cx + 5, hy + 1.5f, 2.8f, 2.2f, kRed, [](float u, float v) { return 0.4f + 0.5f * dome_light(u, v); });
    rect(im, static_cast<int>(cx + 2), static_cast<int>(hy - 1), 3, 3, hex(0xfde47c));
    im.set(static_cast<int>(cx + 4), static_cast<int>(hy), kInk);
    im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 1), kInk);
    im.set(static_cast<int>(cx + 2), static_cast<int>(hy - 1), kRed[3]);
    for (int x = 1; x <= 6; ++x) im.set(static_cast<int>(cx) + x, static_cast<int>(hy + 3), kInk);
    im.set(static_cast<int>(cx + 5), static_cast<int>(hy + 4), kBone[5]);
    // Arm reaching forward.
    float ay = 20 + y0 + fa * 0.5f;
    // Only the near arm is drawn in the side view. It reaches forward and moves up and down by a
    // pixel with the stride.
    stroke(im, cx + 1, 18 + y0, cx + 6, ay + 1, 2.4f, 2.0f, kRed[4]);
    for (int c = -1; c <= 1; ++c) im.set(static_cast<int>(cx + 7), static_cast<int>(ay + 1 + c), kBone[5]);
  }
  outline(im, kInk);
  return mirror ? flip_h(im) : im;
}

Img make_enemy() {
  Img sheet(256, 256);
  // The same rows and walk columns as the player's sheet. There is no casting pose, and
  // check_outputs expects all cells beyond column 3 to be clear.
  for (int dir = 0; dir < 4; ++dir)
    for (int f = 0; f < 4; ++f) blit(sheet, draw_imp(dir, f), f * T, dir * T);
  return sheet;
}

// ---------------------------------------------------------------------------
// The three guardians, 128x128 each.

// A thick outline for big sprites: ink two pixels wide.
void outline2(Img& im) {
  // The second pass treats the first ring as part of the shape and adds the diagonals, so the two
  // together give a line two pixels wide with rounded corners.
  outline(im, kInk);
  outline(im, kInk, true);
}

// A plated dome: armour plates split by seams, with rivets.
void armour_dome(Img& im, float cx, float cy, float rx, float ry, const Ramp& r, uint32_t seed) {
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
    float lv = 0.12f + 0.85f * dome_light(u, v);
    // Seams where the plates meet: rings and radial lines.
    float rr = std::sqrt(u * u + v * v);
    float ang = std::atan2(v, u);
    // One ring at 0.55 of the radius, and eight radial lines outside it, where the sine passes
    // through zero. The inner part stays a single plate.
    bool seam = std::fabs(rr - 0.55f) < 0.025f || (rr > 0.55f && std::fabs(std::sin(ang * 4 + 0.4f)) < 0.06f);
    if (seam) lv -= 0.3f;
    else if (std::fabs(rr - 0.58f) < 0.025f) lv += 0.12f;
    lv += (h01(x, y, seed) - 0.5f) * 0.05f;
    im.set(x, y, ramp_at(r, lv, x, y, 0.6f));
  });
  for (int k = 0; k < 12; ++k) {
    // Twelve rivets, a twelfth of a turn apart, at 0.68 of the radius and so beyond the ring seam.
    // The dark pixel beside each is its shadow.
    float a = k * 0.5236f + 0.15f;
    int x = static_cast<int>(cx + std::cos(a) * rx * 0.68f), y = static_cast<int>(cy + std::sin(a) * ry * 0.68f);
    im.set(x, y, r.back());
    im.set(x + 1, y + 1, r[1]);
  }
}

Img make_boss1() {
  // The cannon-beast: a spiked armoured shell on four stubby legs, its iron head
  // thrust forward with a bronze cannon for a snout. The muzzle opens at the
  // right edge, 60 px down.
  Img im(128, 128);
  Img o(128, 128);
  for (int k = 0; k < 4; ++k) {
    // Four legs, 20 pixels apart; every other one stands 4 lower, which sets them off in depth.
    float lx = 18.0f + k * 20, ly = 102 + (k % 2) * 4;
    ellipse_shade(o, lx, ly, 9, 12, kStone, [](float u, float v) { return 0.15f + 0.6f * dome_light(u, v); });
    for (int c = -1; c <= 1; ++c)
      ellipse_shade(o, lx + c * 5.0f, ly + 11, 3.0f, 2.5f, kBone, [](float u, float v) { return 0.3f + 0.6f * dome_light(u, v); });
  }
  // Spikes along the top of the shell, then the shell.
  for (int k = 0; k < 6; ++k) {
    float a = -2.75f + k * 0.36f;
    // The roots lie inside the shell, at 36 by 32 against its 42 by 38, so the shell painted
    // afterwards hides them and only the points stick out.
    float bx = 46 + std::cos(a) * 36, by = 68 + std::sin(a) * 32;
    float tx = 46 + std::cos(a) * 52, ty = 68 + std::sin(a) * 48;
    std::vector<float> p = {bx - 6 * std::sin(a), by + 6 * std::cos(a), tx, ty, bx + 6 * std::sin(a), by - 6 * std::cos(a)};
    poly_shade(o, p, kBone, [&](float x, float) { return 0.85f - (x - bx) * 0.05f; });
  }
  armour_dome(o, 46, 68, 42, 38, kIron, 101);
  // A band of bronze round the shell's rim.
  each_ellipse(46, 68, 42, 38, [&](int x, int y, float u, float v) {
    float r = u * u + v * v;
    // Keeps to the lower part of the rim, where the shell meets the legs.
    if (v > 0.55f && r > 0.72f) o.set(x, y, ramp_at(kGold, 0.2f + 0.5f * dome_light(u, v * 0.5f), x, y, 0.5f));
  });
  // The head: an iron dome with a heavy brow and burning eyes.
  ellipse(o, 85, 59, 20, 19, kInk);
  ellipse_shade(o, 85, 59, 18.5f, 17.5f, kIron, [](float u, float v) { return 0.2f + 0.8f * dome_light(u, v); });
  std::vector<float> brow = {68, 47, 99, 39, 103, 44, 72, 52};
  poly_shade(o, brow, kIron, [](float, float y) { return 0.75f - (y - 39) * 0.05f; });
  line(o, 72, 52, 103, 44, kInk);
  for (auto [ex, ey] : {std::pair<float, float>{82, 50}, {95, 47}}) {
    ellipse(o, ex, ey, 4.5f, 2.6f, kInk);
    each_ellipse(ex, ey, 3.2f, 1.6f, [&](int x, int y, float u, float v) {
      o.set(x, y, u * u + v * v < 0.35f ? hex(0xfff0b4) : hex(0xf27e20));
    });
  }
  // The cannon snout: a cylinder lit from above, ringed, pointing right.
  for (int y = 53; y <= 67; ++y)
    for (int x = 96; x <= 121; ++x) {
      // The barrel is centred on row 60, the height at which the muzzle opens. The flare below and
      // the two ellipses in its mouth keep the same centre.
      float v = (y - 60) / 7.5f;
      float lv = 0.25f + 0.7f * (1 - v * v) - v * 0.25f;
      bool ring = (x >= 100 && x <= 102) || (x >= 110 && x <= 111);
      o.set(x, y, ramp_at(kGold, ring ? lv + 0.15f : lv - 0.05f, x, y, 0.5f));
    }
  // The flared muzzle at the very edge.
  for (int y = 48; y <= 72; ++y)
    for (int x = 117; x <= 125; ++x) {
      float v = (y - 60) / 12.0f;
      if (std::fabs(v) > 1) continue;
      o.set(x, y, ramp_at(kGold, 0.3f + 0.6f * (1 - v * v) - v * 0.2f + (x == 117 ? -0.2f : 0), x, y, 0.4f));
    }
  each_ellipse(124, 60, 2.5f, 8, [&](int x, int y, float, float) { o.set(x, y, kInk); });
  each_ellipse(124.5f, 60, 1.5f, 5, [&](int x, int y, float, float) { o.set(x, y, hex(0x7a2010)); });
  // Rivets on the jaw below the snout.
  for (int x = 78; x < 96; x += 5) {
    o.set(x, 72, kIron[6]);
    o.set(x + 1, 73, kIron[1]);
  }
  outline2(o);
  // The shadow goes into im after the outline has been made in o. At this strength its inner part
  // would count as solid and get an ink edge of its own.
  ground_shadow(im, 58, 114, 54, 10, 0.5f);
  blit_over(im, o, 0, 0);
  // Glows for the eyes and the muzzle come last, over the finished beast, so that they also
  // lighten the ink around them.
  glow(im, 82, 50, 8, hex(0xf27e20), 0.4f);
  glow(im, 95, 47, 8, hex(0xf27e20), 0.4f);
  glow(im, 124, 60, 9, hex(0xf2a040), 0.45f);
  return im;
}

Img make_boss2() {
  // The rolling thornball: a round shell ringed with spikes, one great eye.
  Img im(128, 128);
  Img o(128, 128);
  const float cx = 64, cy = 64;
  for (int k = 0; k < 14; ++k) {
    float a = k * 6.2831853f / 14 + 0.2f;
    // Long and short spikes alternate. The longest reaches 60 from the centre, which leaves room
    // inside the 64-pixel half-width for the two-pixel outline.
    float len = (k % 2) ? 60.0f : 54.0f;
    float ca = std::cos(a), sa = std::sin(a);
    std::vector<float> p = {cx + ca * 32 - sa * 8, cy + sa * 32 + ca * 8, cx + ca * len, cy + sa * len,
                            cx + ca * 32 + sa * 8, cy + sa * 32 - ca * 8};
    poly_shade(o, p, kBone, [&](float x, float y) {
      // How far a point lies to either side of the spike's middle line, about -1 to 1 at the root.
      // One side of each spike is thus darker, whatever its direction.
      float side = ((x - cx) * -sa + (y - cy) * ca) / 8;  // across the spike
      return 0.55f - side * 0.3f - (ca * 0.25f + sa * 0.3f);
    });
  }
  each_ellipse(cx, cy, 40, 40, [&](int x, int y, float u, float v) {
    float lv = 0.1f + 0.9f * dome_light(u, v);
    // Scaly bands wrapping the ball.
    float band = std::sin((u * 0.6f + v) * 9.0f);
    if (band > 0.85f) lv -= 0.18f;
    o.set(x, y, ramp_at(kSlime, lv, x, y, 0.6f));
  });
  // The eye: white, a slit pupil, heavy lids.
  each_ellipse(cx + 2, cy - 2, 20, 16, [&](int x, int y, float u, float v) {
    o.set(x, y, u * u + v * v > 0.8f ? kSlime[0] : ramp_at(kBone, 0.5f + 0.5f * dome_light(u, v), x, y, 0.5f));
  });
  each_ellipse(cx + 4, cy - 1, 10, 10, [&](int x, int y, float u, float v) {
    o.set(x, y, ramp_at(kGold, 0.35f + 0.6f * (1 - std::sqrt(u * u + v * v)), x, y, 0.6f));
  });
  each_ellipse(cx + 4, cy - 1, 2.5f, 8, [&](int x, int y, float, float) { o.set(x, y, kInk); });
  ellipse(o, cx - 1, cy - 6, 2.5f, 2.5f, hex(0xffffff));
  each_ellipse(cx + 2, cy - 12, 22, 8, [&](int x, int y, float u, float v) {
    // The lid is the upper part of an ellipse, drawn over the top of the eye after the pupil and
    // highlight so that it cuts them off.
    if (v < 0.2f) o.set(x, y, ramp_at(kSlime, 0.45f + 0.4f * dome_light(u, v), x, y, 0.5f));
  });
  // A fanged mouth below the eye.
  for (int x = 46; x < 84; ++x) {
    // Half a sine wave lowers the middle of the mouth by up to 4 pixels. A pair of fangs follows
    // every 7 columns.
    int y = 86 + static_cast<int>(std::sin((x - 46) / 38.0f * 3.1416f) * 4);
    for (int d = -2; d <= 2; ++d) o.set(x, y + d, d < 0 ? hex(0x3a0c14) : kInk);
    if ((x - 46) % 7 == 2) {
      o.set(x, y - 2, kBone[5]);
      o.set(x, y - 1, kBone[4]);
      o.set(x + 1, y - 2, kBone[5]);
    }
  }
  outline2(o);
  blit_over(im, o, 0, 0);
  return im;
}

Img make_boss4() {
  // The storm sorcerer: a tall hooded figure lifting a crackling orb over its
  // head; the lightning leaves the orb at (64, 20).
  Img im(128, 128);
  Img o(128, 128);
  // Robe, flaring out and fraying into wisps at the bottom (it floats).
  std::vector<float> robe = {48, 46, 80, 46, 92, 80, 102, 118, 90, 112, 82, 123, 71, 114, 62, 125, 52, 114, 42, 122, 26, 116, 36, 80};
  poly_shade(o, robe, kPurple, [&](float x, float y) {
    float u = (x - 64) / 34;
    // Folds that slant slightly with the height. The level also falls from left to right and a
    // little towards the hem.
    float fold = std::sin((x - 64) * 0.3f + y * 0.02f) * 0.09f;
    return 0.52f - u * 0.3f + fold - (y - 40) * 0.002f;
  });
  // Gold trim down the front, runes on it, and a sash.
  for (int y = 58; y < 116; ++y) {
    o.set(63, y, kGold[4]);
    o.set(64, y, kGold[3]);
    if (y % 10 == 0) {
      rect(o, 61, y, 6, 1, kGold[5]);
      o.set(62, y + 1, kGold[3]);
      o.set(65, y - 1, kGold[3]);
    }
  }
  for (int x = 40; x < 90; ++x) {
    // The sash curves: its ends lie two pixels lower than its middle, so it seems to go round the
    // body.
    int y = 66 + static_cast<int>((x - 64) * (x - 64) * 0.004f);
    o.set(x, y, kRed[4]);
    o.set(x, y + 1, kRed[3]);
    o.set(x, y + 2, kRed[2]);
  }
  // Bell sleeves raised towards the orb.
  for (int k = 0; k < 2; ++k) {
    float s = k ? 1.0f : -1.0f;
    stroke(o, 64 + s * 18, 54, 64 + s * 30, 40, 14, 12, kPurple[k ? 2 : 4]);
    // Each sleeve is two strokes, outwards to the elbow and back in to the hand, and a thin gold
    // line follows the second.
    stroke(o, 64 + s * 30, 40, 64 + s * 14, 26, 12, 9, kPurple[k ? 3 : 5]);
    stroke(o, 64 + s * 29, 42, 64 + s * 15, 28, 2, 2, kGold[k ? 3 : 5]);
    ellipse_shade(o, 64 + s * 10, 24, 3.5f, 3.5f, kSkin, [](float u, float v) { return 0.2f + 0.4f * dome_light(u, v); });
  }
  // Shoulder plates of gold.
  for (int k = 0; k < 2; ++k)
    ellipse_shade(o, k ? 82.0f : 46.0f, 50, 9, 6, kGold, [](float u, float v) { return 0.15f + 0.85f * dome_light(u, v); });
  // The hood and a face lost in shadow, but for burning eyes.
  std::vector<float> hood = {64, 30, 76, 36, 79, 54, 72, 63, 56, 63, 49, 54, 52, 36};
  poly_shade(o, hood, kPurple, [&](float x, float y) { return 0.6f - (x - 64) / 28 - (y - 30) * 0.004f; });
  // Almost the whole face is near black. The eyes are added as small bright bars afterwards, and
  // their glow only after the outline.
  each_ellipse(64, 51, 9, 10, [&](int x, int y, float, float v) { o.set(x, y, v < 0.85f ? hex(0x0c0812) : kPurple[0]); });
  for (int ex : {59, 67}) {
    rect(o, ex, 49, 3, 2, hex(0x9ff0ff));
    o.set(ex + 1, 49, hex(0xffffff));
  }
  outline2(o);
  blit_over(im, o, 0, 0);
  glow(im, 64, 50, 10, hex(0x6ad8ff), 0.35f);
  // The orb: crackling light held between the hands.
  glow(im, 64, 20, 24, hex(0x8a6cff), 0.7f);
  glow(im, 64, 20, 14, hex(0xc0e8ff), 0.9f);
  each_ellipse(64, 20, 8, 8, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    im.set(x, y, d < 0.45f ? hex(0xffffff) : (d < 0.8f ? hex(0xc8f0ff) : hex(0x7aa8ff)));
  });
  Rng r(404);
  for (int k = 0; k < 6; ++k) {
    float a = k * 1.047f + r.range(-0.3f, 0.3f);
    float x = 64, y = 20;
    for (int st = 0; st < 5; ++st) {
      float nx = x + std::cos(a) * 3.2f + r.range(-1.5f, 1.5f), ny = y + std::sin(a) * 3.2f + r.range(-1.5f, 1.5f);
      // The first two pieces of each arc are walked but not drawn, so the sparks begin near the
      // orb's surface rather than in its white heart.
      if (st > 1) line(im, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nx), static_cast<int>(ny), hex(0xe0f4ff));
      x = nx;
      y = ny;
    }
  }
  return im;
}

// ---------------------------------------------------------------------------
// Effects and pick-ups

// A jagged bolt between two points, drawn with a soft halo.
void bolt(Img& im, Rng& r, float x0, float y0, float x1, float y1, float jag, Col core, Col halo) {
  std::vector<std::pair<float, float>> pts;
  int n = 12;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    // The ends stay where the caller put them, at the posts. The points between move up and down
    // only, and so still advance evenly along the bolt.
    float off = (i == 0 || i == n) ? 0 : r.range(-jag, jag);
    pts.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + off});
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    float steps = std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second) * 2;
    for (int s = 0; s <= steps; ++s) {
      float t = s / steps;
      float x = pts[i].first + (pts[i + 1].first - pts[i].first) * t, y = pts[i].second + (pts[i + 1].second - pts[i].second) * t;
      // A column of five faint pixels at each half-pixel step. They overlap along the bolt and add
      // up to a brighter band near it.
      for (int dy = -2; dy <= 2; ++dy) im.blend(static_cast<int>(x), static_cast<int>(y) + dy, halo, 0.22f);
    }
  }
  // The core is drawn after the whole halo, so no part of it is tinted over.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    line(im, static_cast<int>(pts[i].first), static_cast<int>(pts[i].second), static_cast<int>(pts[i + 1].first),
         static_cast<int>(pts[i + 1].second), core);
}

Img make_fence() {
  Img im(128, 64);
  for (int f = 0; f < 2; ++f) {
    Img fr(128, 32);
    // Each of the two frames has its own seed, so the bolts jump when the frames alternate. The
    // posts stay the same but for their caps.
    Rng r(500 + f);
    // A wash of light along the barrier.
    for (int y = 6; y < 26; ++y)
      for (int x = 10; x < 118; ++x) {
        float v = 1 - std::fabs(y - 16) / 10.0f;
        fr.blend(x, y, hex(0x6aa8ff), v * v * 0.3f);
      }
    for (int b = 0; b < 3; ++b)
      bolt(fr, r, 10, 16 + r.range(-3, 3), 118, 16 + r.range(-3, 3), 6, b == 0 ? hex(0xffffff) : hex(0xb0e0ff), hex(0x6aa8ff));
    // Sparks jumping off.
    for (int k = 0; k < 10; ++k) fr.set(r.irange(14, 114), r.irange(5, 27), hex(0xe0f4ff));
    // Posts at both ends: iron pylons with glowing caps.
    for (int px : {0, 118}) {
      // Each post gets its own picture, because outlining the frame itself would also trace the
      // bolts and sparks.
      Img post(128, 32);
      for (int y = 4; y < 32; ++y)
        for (int x = px + 1; x < px + 9; ++x) {
          float u = (x - px - 5) / 4.0f;
          post.set(x, y, ramp_at(kIron, 0.3f + 0.55f * (1 - u * u) - u * 0.2f + ((y - 4) % 8 == 0 ? 0.2f : 0), x, y, 0.4f));
        }
      ellipse_shade(post, px + 5, 5, 4, 4, kIce, [&](float u, float v) { return 0.4f + 0.6f * dome_light(u, v) + f * 0.1f; });
      outline(post, kInk);
      blit_over(fr, post, 0, 0);
      glow(fr, px + 5, 5, 7, hex(0xb0e0ff), f ? 0.8f : 0.5f);
    }
    // The frames are stacked, the first in rows 0 to 31 and the second in 32 to 63.
    blit(im, fr, 0, f * 32);
  }
  return im;
}

Img make_spark() {
  Img im(T, T);
  glow(im, 16, 16, 15, hex(0xf27e20), 0.9f);
  glow(im, 16, 16, 10, hex(0xfbb23c), 1.0f);
  Rng r(601);
  for (int k = 0; k < 8; ++k) {
    float a = k * 0.785f + r.range(-0.2f, 0.2f), len = r.range(9, 14);
    // The ray fades in a straight line to nothing at its own length, and starts 3 pixels out
    // because the bright disc covers the middle.
    for (int s = 3; s < len; ++s) im.blend(static_cast<int>(16 + std::cos(a) * s), static_cast<int>(16 + std::sin(a) * s), hex(0xfde47c), 1 - s / len);
  }
  each_ellipse(16, 16, 5, 5, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    im.set(x, y, d < 0.5f ? hex(0xffffff) : hex(0xfff0b4));
  });
  return im;
}

Img make_fire() {
  // A soft flame puff: a hot core inside ragged, fading tongues.
  Img im(T, T);
  each_px(T, T, [&](int x, int y) {
    float u = (x + 0.5f - 16) / 15, v = (y + 0.5f - 17) / 15;
    float n = fbm(x / 5.0f, y / 5.0f, 0, 3, 611);
    // The distance from the middle, made ragged by noise of up to about 0.28 either way and eased
    // above the centre, so the flame reaches higher than it hangs.
    float d = std::sqrt(u * u + v * v * 1.1f) + (n - 0.5f) * 0.55f + (v < 0 ? v * 0.15f : 0);
    if (d >= 1) return;
    float heat = 1 - d;
    Col c = heat > 0.75f ? hex(0xfff4c0) : heat > 0.55f ? hex(0xfde47c) : heat > 0.35f ? hex(0xfbb23c) : heat > 0.18f ? hex(0xf27e20) : hex(0xc83a14);
    // Full opacity is reached at a heat of one third, so only the outer tongues are see-through
    // and the core stays solid.
    float a = clamp01(heat * 3.0f);
    im.set(x, y, alpha(c, a));
  });
  return im;
}

Img make_oil() {
  Img im(T, T);
  Img o(T, T);
  auto blob = [&](float cx, float cy, float rx, float ry) {
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
      float lv = 0.1f + 0.35f * dome_light(u, v);
      o.set(x, y, ramp_at(kRock, lv, x, y, 0.5f));
    });
  };
  each_px(T, T, [&](int x, int y) {
    float u = (x + 0.5f - 16) / 12, v = (y + 0.5f - 17) / 9;
    float n = fbm(x / 5.0f, y / 5.0f, 0, 2, 621);
    // The noise moves the edge in and out, so the splash has no regular outline. Two separate
    // drops follow.
    if (u * u + v * v + (n - 0.5f) * 0.8f < 1) o.set(x, y, ramp_at(kRock, 0.15f + 0.2f * (1 - v) * 0.5f, x, y, 0.5f));
  });
  blob(5, 25, 2.2f, 1.6f);
  blob(27, 9, 1.8f, 1.4f);
  // A rainbow sheen and white highlights make it read as glossy oil.
  each_ellipse(13, 13, 6, 2.2f, [&](int x, int y, float u, float) {
    // The sheen is confined to pixels that already hold oil and runs from violet on the left to
    // green on the right.
    if (o.get(x, y).a) o.set(x, y, lerp(hex(0x4a3a6a), hex(0x2a5a58), (u + 1) / 2));
  });
  for (int x = 10; x < 16; ++x) o.set(x, 12, hex(0xd8d0e8));
  o.set(9, 13, hex(0xa898c0));
  o.set(20, 20, hex(0x8a80a0));
  o.set(21, 20, hex(0xd8d0e8));
  o.set(4, 24, hex(0xa898c0));
  outline(o, kInk);
  blit_over(im, o, 0, 0);
  return im;
}

Img make_potion() {
  Img im(T, T);
  ground_shadow(im, 16, 29, 8, 2.2f, 0.35f);
  Img o(T, T);
  // Round flask, narrow neck, cork.
  each_ellipse(16, 20, 9, 9, [&](int x, int y, float u, float v) {
    float lv = 0.15f + 0.8f * dome_light(u, v);
    // The liquid's surface lies a little above the middle of the flask and follows a slight wave;
    // above it the pale glass ramp is used.
    if (v < -0.2f + std::sin(u * 3) * 0.06f) o.set(x, y, ramp_at(kIce, 0.55f + 0.3f * dome_light(u, v), x, y, 0.5f));  // glass above the liquid
    else o.set(x, y, ramp_at(kRed, lv, x, y, 0.6f));
  });
  for (int y = 6; y < 12; ++y)
    for (int x = 13; x < 19; ++x) o.set(x, y, ramp_at(kIce, 0.75f - (x - 13) * 0.08f, x, y, 0.4f));
  rect(o, 12, 10, 8, 2, kIce[5]);
  rect(o, 13, 3, 6, 4, kWood[5]);
  rect(o, 13, 3, 6, 1, kWood[6]);
  rect(o, 17, 3, 2, 4, kWood[3]);
  outline(o, kInk);
  // Glints.
  o.set(11, 16, hex(0xffffff));
  o.set(11, 17, hex(0xffffff));
  o.set(12, 15, hex(0xffffff));
  o.set(14, 7, hex(0xffffff));
  o.set(14, 8, hex(0xffffff));
  o.set(19, 23, kRed[6]);
  blit_over(im, o, 0, 0);
  return im;
}

Img make_nullify() {
  Img im(64, 64);
  each_px(64, 64, [&](int x, int y) {
    float u = (x + 0.5f - 32) / 30, v = (y + 0.5f - 32) / 30;
    float d = std::sqrt(u * u + v * v);
    if (d > 1) return;
    // Rim bright, inside nearly clear, a faint hex weave.
    float a = 0.06f + std::pow(d, 6.0f) * 0.75f;
    // Three waves in directions 60 degrees apart. Where their sum is near zero they leave lines
    // that read as a honeycomb.
    float hx = std::fabs(std::sin(x * 0.55f) + std::sin((x * 0.5f + y * 0.866f) * 0.55f) + std::sin((x * 0.5f - y * 0.866f) * 0.55f));
    if (hx < 0.25f && d > 0.3f) a += 0.12f;
    Col c = lerp(hex(0x6aa0ff), hex(0xe8f4ff), std::pow(d, 4.0f));
    if (d > 0.94f) {
      c = hex(0xf0f8ff);
      a = 0.9f;
    }
    im.set(x, y, alpha(c, a));
  });
  // Highlights on the upper left of the bubble.
  each_px(64, 64, [&](int x, int y) {
    float u = (x + 0.5f - 32) / 30, v = (y + 0.5f - 32) / 30;
    float d = std::sqrt(u * u + v * v), ang = std::atan2(v, u);
    // A slice of a ring at the upper left; the angles are negative because y grows downwards.
    if (d > 0.72f && d < 0.84f && ang > -2.6f && ang < -1.7f) im.blend(x, y, hex(0xffffff), 0.8f);
  });
  ellipse_blend(im, 44, 20, 2, 2, hex(0xffffff), 0.8f);
  return im;
}

Img make_cursor() {
  Img im(T, T);
  // The arrow's tip is the picture's top-left pixel. Its left side runs along the border, so the
  // outline is drawn only on the other sides.
  std::vector<float> arrow = {0, 0, 0, 17, 4.5f, 13, 8, 20, 11, 18.5f, 7.5f, 11.5f, 13, 11.5f};
  poly(im, arrow, hex(0xffffff));
  for (int y = 2; y < 14; ++y) im.set(2, y, hex(0xd8dce8));
  outline(im, hex(0x000000));
  im.set(0, 0, hex(0xffffff));
  return im;
}

// ---------------------------------------------------------------------------
// Books

enum Emblem { kEmbOrnament, kEmbFlame, kEmbEye, kEmbDrop, kEmbShield, kEmbStar };

void star_shape(Img& im, float cx, float cy, float r, const Ramp& ramp) {
  std::vector<float> p;
  for (int k = 0; k < 10; ++k) {
    // Ten corners a tenth of a turn apart, alternately at full radius and at 0.45 of it, the first
    // pointing straight up.
    float a = -1.5708f + k * 0.6283f, rr = (k % 2) ? r * 0.45f : r;
    p.push_back(cx + std::cos(a) * rr);
    p.push_back(cy + std::sin(a) * rr);
  }
  poly_shade(im, p, ramp, [&](float x, float y) { return 0.75f - (x - cx) * 0.04f - (y - cy) * 0.05f; });
}

void emblem(Img& im, int kind, float cx, float cy, const Ramp& trim) {
  // The layer has the size of the target, so the same coordinates serve both. It is needed because
  // the emblem lies on an opaque cover, where outline() would find no clear pixels.
  Img e(im.w, im.h);
  switch (kind) {
    case kEmbFlame:
      draw_flame(e, cx, cy + 6, 4.5f, 12);
      break;
    case kEmbEye:
      each_ellipse(cx, cy, 6.5f, 3.6f, [&](int x, int y, float, float) { e.set(x, y, kBone[5]); });
      ellipse_shade(e, cx, cy, 3, 3, kLeaf, [](float u, float v) { return 0.5f + 0.5f * dome_light(u, v); });
      ellipse(e, cx, cy, 1.2f, 1.2f, kInk);
      e.set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, hex(0xffffff));
      for (int k = -1; k <= 1; ++k) line(e, static_cast<int>(cx) + k * 3, static_cast<int>(cy) - 4, static_cast<int>(cx) + k * 4, static_cast<int>(cy) - 6, trim[5]);
      break;
    case kEmbDrop: {
      each_ellipse(cx, cy + 2, 4.5f, 4.5f, [&](int x, int y, float u, float v) {
        e.set(x, y, ramp_at(kGold, 0.3f + 0.7f * dome_light(u, v), x, y, 0.5f));
      });
      std::vector<float> tip = {cx - 4.3f, cy + 1, cx + 0.5f, cy - 8, cx + 4.3f, cy + 1};
      poly_shade(e, tip, kGold, [&](float x, float) { return 0.8f - (x - cx) * 0.08f; });
      e.set(static_cast<int>(cx) - 2, static_cast<int>(cy) + 1, hex(0xfff6d0));
      break;
    }
    case kEmbShield: {
      std::vector<float> p = {cx - 6, cy - 7, cx + 6, cy - 7, cx + 6, cy, cx, cy + 8, cx - 6, cy};
      poly_shade(e, p, kIron, [&](float x, float y) { return 0.85f - (x - cx) * 0.05f - (y - cy) * 0.02f; });
      for (int y = static_cast<int>(cy - 5); y < cy + 5; ++y) e.set(static_cast<int>(cx), y, trim[5]);
      for (int x = static_cast<int>(cx - 4); x < cx + 5; ++x) e.set(x, static_cast<int>(cy - 2), trim[5]);
      break;
    }
    case kEmbStar:
      star_shape(e, cx, cy + 0.5f, 7.5f, kGold);
      break;
    default: {
      // A diamond with four dots: the plain book's tooling.
      std::vector<float> p = {cx, cy - 6, cx + 5, cy, cx, cy + 6, cx - 5, cy};
      poly_shade(e, p, trim, [&](float x, float y) { return 0.8f - (x - cx) * 0.05f - (y - cy) * 0.04f; });
      ellipse(e, cx, cy, 1.5f, 1.5f, kRed[4]);
      break;
    }
  }
  outline(e, alpha(kInk, 0.9f));
  blit_over(im, e, 0, 0);
}

// A closed book in three-quarter view: spine on the left, the page block
// showing on the right and at the bottom, cover tooled with a trim colour.
Img draw_book(const Ramp& cover, const Ramp& trim, int kind) {
  Img o(T, T);
  // Page block.
  for (int y = 6; y < 29; ++y)
    for (int x = 8; x < 28; ++x) o.set(x, y, (x > 25 ? (y % 2) : (x % 2)) ? kParch[5] : kParch[3]);
  // Back cover edge peeking below the pages.
  rect(o, 7, 28, 21, 2, cover[1]);
  // Front cover.
  for (int y = 3; y < 27; ++y)
    for (int x = 4; x < 26; ++x) {
      float v = 0.62f - (x - 4) * 0.012f - (y - 3) * 0.01f;
      int e = std::min(std::min(x - 4, y - 3), std::min(25 - x, 26 - y));
      if (e == 0) v -= 0.15f;
      // The ring two pixels in from the cover's edge is the tooled border, made of two alternating
      // shades of the trim.
      if (e == 2) {
        o.set(x, y, trim[(x + y) % 2 ? 4 : 3]);
        continue;
      }
      o.set(x, y, ramp_at(cover, v, x, y, 0.5f));
    }
  // Spine, rounded, with raised bands.
  for (int y = 3; y < 28; ++y)
    for (int x = 3; x < 8; ++x) {
      float u = (x - 5) / 2.5f;
      bool band = y == 7 || y == 8 || y == 21 || y == 22;
      o.set(x, y, band ? ramp_at(trim, 0.7f - u * 0.3f, x, y, 0.3f) : ramp_at(cover, 0.55f - u * 0.25f - (x == 7 ? 0.15f : 0), x, y, 0.4f));
    }
  // Corner guards.
  for (auto [cx, cy, dx, dy] : std::vector<std::tuple<int, int, int, int>>{{25, 3, -1, 1}, {25, 26, -1, -1}}) {
    // A triangle of four pixels a side at each outer corner. dx and dy point inwards, so the same
    // loops serve the upper and the lower one.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4 - i; ++j) o.set(cx + dx * i, cy + dy * j, trim[i + j < 2 ? 5 : 3]);
  }
  emblem(o, kind, 15.5f, 14.5f, trim);
  outline(o, kInk);
  Img im(T, T);
  ground_shadow(im, 17, 29, 12, 2.5f, 0.3f);
  blit_over(im, o, 0, 0);
  return im;
}

const Ramp kLeather = {hex(0x2a160e), hex(0x422214), hex(0x5c301a), hex(0x784022), hex(0x94542c), hex(0xae6c3a), hex(0xc48850)};
const Ramp kBlack = {hex(0x0c0a10), hex(0x16131c), hex(0x211c28), hex(0x2c2634), hex(0x3a3242), hex(0x4a4054), hex(0x5c5268)};
const Ramp kSilver = {hex(0x3a3e4c), hex(0x5a6070), hex(0x7c8494), hex(0x9ea6b4), hex(0xc0c8d2), hex(0xe2e8ee), hex(0xffffff)};

struct BookLook {
  // Points at ramps defined above rather than holding copies, so those must outlive the table;
  // they are constants of the whole program.
  const Ramp* cover;
  const Ramp* trim;
  int emblem;
};

// Counted from 0, while files and labels count from 1: make_item(0) becomes item1.png and
// make_item(4) item5.png.
const BookLook kItemBooks[5] = {
    {&kRed, &kGold, kEmbFlame},     // 1: fire
    {&kLeaf, &kGold, kEmbEye},      // 2: lore
    {&kBlack, &kGold, kEmbDrop},    // 3: oil
    {&kBlue, &kSilver, kEmbShield}, // 4: shield
    {&kPurple, &kGold, kEmbStar},   // 5: stars
};

Img make_item(int i) { return draw_book(*kItemBooks[i].cover, *kItemBooks[i].trim, kItemBooks[i].emblem); }
Img make_book() { return draw_book(kLeather, kGold, kEmbOrnament); }

// A small book for pictures that show the whole set.
void mini_book(Img& im, int x, int y, const BookLook& b) {
  // A layer as large as the target, so that the outline stays round this one book when several
  // stand side by side.
  Img o(im.w, im.h);
  rect(o, x + 3, y + 3, 14, 19, kParch[5]);
  for (int j = y + 4; j < y + 22; j += 2) o.set(x + 16, j, kParch[3]);
  rect(o, x, y, 15, 20, (*b.cover)[3]);
  rect(o, x, y, 15, 1, (*b.cover)[5]);
  rect(o, x, y, 3, 20, (*b.cover)[2]);
  rect(o, x, y + 3, 3, 1, (*b.trim)[5]);
  rect(o, x, y + 15, 3, 1, (*b.trim)[5]);
  rect(o, x + 5, y + 2, 8, 1, (*b.trim)[4]);
  rect(o, x + 5, y + 17, 8, 1, (*b.trim)[3]);
  float cx = x + 8.5f, cy = y + 9.5f;
  switch (b.emblem) {
    case kEmbFlame: draw_flame(o, cx, cy + 3.5f, 2.8f, 7); break;
    case kEmbEye:
      ellipse(o, cx, cy, 3.5f, 2, kBone[5]);
      ellipse(o, cx, cy, 1.5f, 1.5f, kLeaf[5]);
      o.set(static_cast<int>(cx), static_cast<int>(cy), kInk);
      break;
    case kEmbDrop:
      ellipse(o, cx, cy + 1, 2.6f, 2.6f, kGold[4]);
      poly(o, {cx - 2.4f, cy + 0.5f, cx + 0.5f, cy - 4, cx + 2.4f, cy + 0.5f}, kGold[5]);
      break;
    case kEmbShield:
      poly(o, {cx - 3.5f, cy - 4, cx + 3.5f, cy - 4, cx + 3.5f, cy, cx, cy + 4.5f, cx - 3.5f, cy}, kSilver[4]);
      o.set(static_cast<int>(cx), static_cast<int>(cy) - 1, kSilver[6]);
      break;
    default: star_shape(o, cx, cy, 4.5f, kGold); break;
  }
  outline(o, kInk);
  blit_over(im, o, 0, 0);
}

// ---------------------------------------------------------------------------
// Panels and screens

// A gold frame with a bevel, drawn just inside the rectangle.
void gold_frame(Img& im, int x0, int y0, int x1, int y1, int width) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y));
      // Skips everything inside the frame, so what is already there, parchment or panel, is left
      // alone.
      if (e >= width) continue;
      float lv;
      // The first and last rings are ink. With width 1 the only ring is both of them, so the call
      // draws a plain dark line, as round the health trough.
      if (e == 0 || e == width - 1) lv = 0.05f;
      else {
        // Splits the frame along its diagonal, so that the upper and left sides are lit and the
        // other two shaded.
        bool top_left = (x - x0 < y1 - y) && (y - y0 < x1 - x);  // the lit half
        lv = 0.45f + (top_left ? 0.3f : -0.1f) + (e == 1 ? 0.15f : 0);
      }
      im.set(x, y, lv < 0.1f ? kInk : ramp_at(kGold, lv, x, y, 0.5f));
    }
}

void parchment(Img& im, int x0, int y0, int x1, int y1, uint32_t seed) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float n = fbm(x / 48.0f, y / 48.0f, 0, 4, seed);
      // Reaches 1 at 24 pixels from the nearest side. Nearer than that the sheet darkens, by half
      // of 0.18 at 12 pixels.
      float e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y)) / 24.0f;
      float v = 0.68f + (n - 0.5f) * 0.25f - (1 - clamp01(e)) * 0.18f + (h01(x, y, seed) - 0.5f) * 0.04f;
      im.set(x, y, ramp_at(kParch, v, x, y, 0.6f));
    }
}

Img make_win() {
  Img im(128, 128);
  parchment(im, 0, 0, 127, 127, 701);
  gold_frame(im, 0, 0, 127, 127, 5);
  // Corner studs.
  for (int cx : {6, 121})
    for (int cy : {6, 121}) ellipse_shade(im, cx + 0.5f, cy + 0.5f, 3, 3, kRed, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  // Rays behind the crown.
  for (int k = 0; k < 16; ++k) {
    float a = k * 0.3927f;
    for (int d = 12; d < 30; ++d) {
      int x = static_cast<int>(64 + std::cos(a) * d), y = static_cast<int>(28 + std::sin(a) * d * 0.8f);
      // The rays fade with distance and are kept to rows 7 to 45, clear of the frame above and the
      // words below.
      if (y < 46 && y > 6) im.blend(x, y, kGold[5], 0.5f * (1 - (d - 12) / 18.0f));
    }
  }
  // The crown.
  Img c(128, 128);
  std::vector<float> crown = {44, 40, 84, 40, 86, 18, 76, 28, 64, 12, 52, 28, 42, 18};
  // The crown is built on its own layer, like the decorations, so its outline does not depend on
  // the opaque parchment.
  poly_shade(c, crown, kGold, [](float x, float y) { return 0.9f - (x - 44) * 0.008f - (y - 12) * 0.012f; });
  rect(c, 44, 36, 41, 5, kGold[2]);
  rect(c, 44, 36, 41, 1, kGold[5]);
  for (auto [x, y] : {std::pair<float, float>{42, 17}, {64, 11}, {86, 17}})
    ellipse_shade(c, x, y, 2.6f, 2.6f, kBone, [](float u, float v) { return 0.4f + 0.6f * dome_light(u, v); });
  ellipse_shade(c, 54, 38.5f, 2.2f, 1.8f, kBlue, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  ellipse_shade(c, 64, 38.5f, 2.6f, 2.0f, kRed, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  ellipse_shade(c, 74, 38.5f, 2.2f, 1.8f, kLeaf, [](float u, float v) { return 0.4f + 0.6f * dome_light(u, v); });
  outline(c, kInk);
  blit_over(im, c, 0, 0);
  // The words, in big letters.
  big_text(im, 64 - big_text_width("you win", 2, 2) / 2, 50, "you win", 2, kRed, kInk, 1, alpha(kInk, 0.35f), 1, 2);
  // The five books, all found.
  for (int i = 0; i < 5; ++i) mini_book(im, 11 + i * 22, 86, kItemBooks[i]);
  for (int x = 14; x < 114; ++x) im.set(x, 110, kParch[2]);
  return im;
}

// Night sky over mountains, a castle on its hill and dark woods.
void scenic(Img& im) {
  const Ramp sky = {hex(0x0c0e24), hex(0x141a3a), hex(0x1e2650), hex(0x2c3264), hex(0x463a70), hex(0x6a4476), hex(0x944e70), hex(0xbc6468), hex(0xde8a64)};
  each_px(im.w, im.h, [&](int x, int y) {
    // Squared in the next line, which keeps the upper sky dark for longer and gathers the warm
    // colours near the horizon.
    float v = clamp01((y - 10) / 330.0f);
    im.set(x, y, ramp_at(sky, v * v * 1.05f, x, y, 1.0f));
  });
  Rng r(801);
  for (int k = 0; k < 170; ++k) {
    // The stars are strewn for a picture 640 wide. Those that fall behind the moon or the
    // mountains are painted over.
    int x = r.irange(0, 639), y = r.irange(0, 230);
    float b = r.unit();
    im.set(x, y, lerp(hex(0x8a90c0), hex(0xffffff), b));
    if (b > 0.9f) {
      im.blend(x - 1, y, hex(0xc0c8ff), 0.5f);
      im.blend(x + 1, y, hex(0xc0c8ff), 0.5f);
      im.blend(x, y - 1, hex(0xc0c8ff), 0.5f);
      im.blend(x, y + 1, hex(0xc0c8ff), 0.5f);
    }
  }
  // The moon.
  glow(im, 590, 170, 60, hex(0xf0e0c0), 0.25f);
  each_ellipse(590, 170, 24, 24, [&](int x, int y, float u, float v) {
    float n = fbm(x / 9.0f, y / 9.0f, 0, 3, 802);
    im.set(x, y, ramp_at(kBone, 0.55f + 0.45f * dome_light(u, v) - (n > 0.6f ? 0.15f : 0), x, y, 0.6f));
  });
  // Mountain ranges, far (lighter, bluer) to near (darker).
  const Col ranges[3] = {hex(0x3a3a66), hex(0x2a2a4c), hex(0x1c1c34)};
  for (int layer = 0; layer < 3; ++layer) {
    for (int x = 0; x < im.w; ++x) {
      float n = fbm(x / (90.0f - layer * 20), layer * 3.0f, 0, 4, 810 + layer);
      // The ridges start around rows 190, 228 and 266 and vary less the nearer they are: by at
      // most 85, 65 and 45 rows either way.
      int top = static_cast<int>(190 + layer * 38 + (n - 0.5f) * (170 - layer * 40));
      // Each range is filled down to the bottom, so a nearer one covers the foot of the one
      // behind. This depends on going from far to near.
      for (int y = std::max(0, top); y < im.h; ++y) {
        Col c = ranges[layer];
        if (y < top + 3 && layer == 0 && n > 0.55f) c = hex(0x8a88b0);  // snow on the peaks
        else if (y < top + 2) c = lerp(c, hex(0xde8a64), 0.25f - layer * 0.06f);
        im.set(x, y, c);
      }
    }
  }
  // A castle on a hill, windows lit.
  Img castle(im.w, im.h);
  each_ellipse(96, 372, 110, 60, [&](int x, int y, float, float) { castle.set(x, y, hex(0x171428)); });
  // A tower from its top-left corner: the body, battlements three pixels high above it, and a roof
  // as tall as the tower is wide.
  auto tower = [&](int x, int y, int w, int h) {
    rect(castle, x, y, w, h, hex(0x141226));
    for (int k = 0; k < w; k += 4) rect(castle, x + k, y - 3, 2, 3, hex(0x141226));
    std::vector<float> roof = {static_cast<float>(x - 2), static_cast<float>(y - 3), static_cast<float>(x + w + 2), static_cast<float>(y - 3),
                               x + w / 2.0f, static_cast<float>(y - 3 - w)};
    poly(castle, roof, hex(0x221a3a));
  };
  tower(60, 262, 16, 60);
  tower(118, 250, 14, 70);
  rect(castle, 70, 290, 54, 40, hex(0x141226));
  for (int k = 0; k < 54; k += 5) rect(castle, 70 + k, 287, 3, 3, hex(0x141226));
  tower(88, 230, 18, 70);
  blit_over(im, castle, 0, 0);
  // The windows are lit on the finished picture, after the castle layer, so that their glow
  // spreads over the walls and the sky.
  for (auto [x, y] : {std::pair<int, int>{66, 280}, {94, 248}, {100, 262}, {122, 268}, {82, 300}, {106, 304}}) {
    rect(im, x, y, 2, 3, hex(0xfbc860));
    glow(im, x + 1, y + 1, 5, hex(0xf2a040), 0.35f);
  }
  // Pine woods along the bottom.
  for (int layer = 0; layer < 2; ++layer) {
    Rng tr(820 + layer);
    Col c = layer ? hex(0x0a0c14) : hex(0x111424);
    for (int x = -10; x < im.w + 10; x += 9 + tr.irange(0, 8)) {
      int h = tr.irange(50, 95) - layer * 10, w = h / 3;
      // The second row of pines starts lower and is drawn later and darker, so it stands in front.
      // All trunks end at row 480, the bottom of the picture.
      int top = 480 + layer * 30 + tr.irange(-12, 12) - h;
      std::vector<float> p = {static_cast<float>(x), static_cast<float>(top), static_cast<float>(x + w), 480.0f, static_cast<float>(x - w), 480.0f};
      poly(im, p, c);
    }
  }
}

Img make_main() {
  Img im(640, 480);
  scenic(im);
  // The parchment disc where the book ring turns. Light enough for black
  // labels, plain where the icons and labels go.
  const float cx = 320, cy = 320, rx = 158, ry = 128;
  // A dark disc, moved 4 pixels down and slightly larger than the rim, is the table's shadow on
  // the landscape.
  each_ellipse(cx, cy + 4, rx + 14, ry + 14, [&](int x, int y, float, float) { im.blend(x, y, hex(0x05040a), 0.5f); });
  each_ellipse(cx, cy, rx + 10, ry + 10, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    // Position across the stone rim, 0 at its inner edge and 1 at its outer one. The light changes
    // sign half-way, so the rim appears rounded.
    float rim = (d - rx / (rx + 10)) / (1 - rx / (rx + 10));
    float lv = 0.45f + 0.3f * (-(u + v) * 0.5f) * (rim < 0.5f ? 1 : -1) + (fbm(x / 6.0f, y / 6.0f, 0, 2, 830) - 0.5f) * 0.25f;
    im.set(x, y, ramp_at(kStone, lv, x, y, 0.6f));
  });
  // One pixel larger than the parchment painted over it, so that an ink line remains between paper
  // and stone.
  each_ellipse(cx, cy, rx + 1, ry + 1, [&](int x, int y, float, float) { im.set(x, y, kInk); });
  each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    float n = fbm(x / 40.0f, y / 40.0f, 0, 4, 831);
    // Kept light on purpose: check_outputs demands a luminance above 120 under the menu's icons
    // and labels. The darkening grows with the fourth power of the distance, so it shows only near
    // the rim.
    float lv = 0.8f + (n - 0.5f) * 0.16f - std::pow(d, 4.0f) * 0.25f + (h01(x, y, 832) - 0.5f) * 0.03f;
    im.set(x, y, ramp_at(kParch, lv, x, y, 0.7f));
  });
  // A thin gold ring inside the rim, with rune marks at the quarters.
  each_ellipse(cx, cy, rx - 6, ry - 6, [&](int x, int y, float u, float v) {
    float d = std::sqrt(u * u + v * v);
    if (d > 0.985f) im.set(x, y, kGold[3]);
  });
  for (int k = 0; k < 16; ++k) {
    float a = k * 0.3927f + 0.196f;
    int x = static_cast<int>(cx + std::cos(a) * (rx - 12)), y = static_cast<int>(cy + std::sin(a) * (ry - 12));
    for (int d = -1; d <= 1; ++d) {
      im.set(x + d, y, kParch[2]);
      im.set(x, y + d, kParch[2]);
    }
  }
  // Studs round the stone rim.
  for (int k = 0; k < 24; ++k) {
    float a = k * 0.2618f;
    ellipse_shade(im, cx + std::cos(a) * (rx + 5), cy + std::sin(a) * (ry + 5), 2.5f, 2.5f, kGold,
                  [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  }
  // The title.
  big_text(im, 320 - big_text_width("quarnel", 9, 2) / 2, 30, "quarnel", 9, kGold, kInk, 3, alpha(hex(0x000000), 0.55f), 6, 2, 2);
  text_centered(im, 320, 122, "the five books", 2, kParch[6], alpha(kInk, 0.8f));
  return im;
}

// Text blocks for the instructions: lines of 8-pixel text.
struct Line {
  // An empty key marks a line that continues the one before; the loop that prints these uses it
  // for the spacing.
  std::string key, text;
};

Img make_instructions() {
  Img im(640, 480);
  // A dark stone wall behind the scroll.
  Img wall(T, T);
  tile_blocks(wall, 18, kStone);
  // One wall tile repeated over the whole screen and mixed a little over half-way to black, so the
  // scroll stands out from it.
  each_px(640, 480, [&](int x, int y) { im.set(x, y, lerp(wall.get(x % T, y % T), hex(0x0c0a12), 0.55f)); });
  parchment(im, 16, 14, 623, 465, 901);
  gold_frame(im, 16, 14, 623, 465, 5);
  for (int cx : {24, 615})
    for (int cy : {22, 457}) ellipse_shade(im, cx + 0.5f, cy + 0.5f, 3.5f, 3.5f, kRed, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  big_text(im, 320 - big_text_width("how to play", 4, 2) / 2, 28, "how to play", 4, kRed, kInk, 2, alpha(kInk, 0.3f), 2, 2);
  const Col ink = hex(0x3a2418), head = kRed[2], keyc = kRed[3];
  // Left column: the quest and the books.
  int lx = 40, y = 84;
  text(im, lx, y, "your quest", 2, head);
  for (int x = lx; x < lx + 262; ++x) im.set(x, y + 18, kParch[2]);
  y += 28;
  const char* quest[] = {"collect the five books of power.", "defeat the three guardians.", "clear a room of its enemies",
                         "to open its doors.", "the oil book opens the east door.", "potions heal your wounds.",
                         "the fence lets you pass only", "while your shield is up."};
  for (const char* l : quest) {
    text(im, lx, y, l, 1, ink);
    y += 13;
  }
  y += 12;
  text(im, lx, y, "the books", 2, head);
  for (int x = lx; x < lx + 262; ++x) im.set(x, y + 18, kParch[2]);
  y += 26;
  struct BookLine {
    // An index into kItemBooks from 0, so it is one less than the number written in the text.
    int item;
    const char* a;
    const char* b;
  };
  const BookLine books[] = {{0, "1 fire: a stream of flame", "from your hands."},
                            {2, "3 oil: throw oil. fire", "sets it alight."},
                            {3, "4 shield: blocks all harm", "while you hold z."}};
  for (const BookLine& bl : books) {
    blit_over(im, make_item(bl.item), lx - 4, y - 4);
    text(im, lx + 34, y + 2, bl.a, 1, ink);
    text(im, lx + 34, y + 15, bl.b, 1, ink);
    y += 38;
  }
  // Right column: every key.
  int rx = 330;
  y = 84;
  text(im, rx, y, "keys", 2, head);
  for (int x = rx; x < rx + 272; ++x) im.set(x, y + 18, kParch[2]);
  y += 28;
  const Line keys[] = {{"arrows", "walk"},
                       {"z", "cast the selected book"},
                       {"1 to 5", "select a book slot"},
                       {"return", "choose in the menu"},
                       {"escape", "leave the game to the menu,"},
                       {"", "quit from the menu,"},
                       {"", "leave this screen"},
                       {"f3", "room editor on and off:"},
                       {"", "left button paints floor,"},
                       {"", "right button decorations,"},
                       {"", "middle button walls,"},
                       {"", "wheel chooses the tile"},
                       {"f5", "reload the pictures"},
                       {"f6", "save the room and the game"}};
  for (const Line& l : keys) {
    if (!l.key.empty()) {
      // Four extra pixels before a new key set it apart; continuation lines keep the usual 13.
      y += 4;
      text(im, rx, y, l.key, 1, keyc);
    }
    text(im, rx + 64, y, l.text, 1, ink);
    y += 13;
  }
  // Footer.
  for (int x = 60; x < 580; ++x) im.set(x, 420, kParch[2]);
  text_centered(im, 320, 432, "press escape to return", 2, kRed[3], alpha(kParch[3], 0.9f));
  return im;
}

Img make_overlay() {
  Img im(640, 480);
  // A thin frame round the room: three pixels at the very edge.
  for (int y = 0; y < 416; ++y)
    for (int x = 0; x < 640; ++x) {
      // Distance to the left, right or upper side. The lower side is left out, since the status
      // strip follows there.
      int e = std::min(std::min(x, y), 639 - x);
      if (e > 2) continue;
      im.set(x, y, e == 1 ? kGold[3] : kInk);
    }
  // The status strip: dark stone with a gold lip along its top.
  const Ramp kPanel = {hex(0x0e0c14), hex(0x16131e), hex(0x1e1a28), hex(0x272232), hex(0x312b3e), hex(0x3d364c), hex(0x4a4258)};
  for (int y = 416; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float n = fbm(x / 12.0f, y / 12.0f, 0, 3, 1001);
      float v = 0.45f + (n - 0.5f) * 0.3f + (h01(x, y, 1002) - 0.5f) * 0.06f;
      // Big slabs with joints.
      int sx = (x + (y / 32) * 40) % 80;
      // Joints every 80 columns, shifted by 40 from one 32-pixel course to the next, like bricks.
      if (sx == 0) v = 0.05f;
      im.set(x, y, ramp_at(kPanel, v, x, y, 0.5f));
    }
  for (int x = 0; x < 640; ++x) {
    im.set(x, 416, kInk);
    im.set(x, 417, kGold[4]);
    im.set(x, 418, kGold[2]);
    im.set(x, 479, kInk);
  }
  for (int y = 416; y < 480; ++y) {
    im.set(0, y, kInk);
    im.set(639, y, kInk);
  }
  // The message board on the left: plain and dark so white text reads, and
  // the editor's palette fits on it.
  rect(im, 2, 420, 191, 58, kInk);
  rect(im, 3, 421, 189, 56, hex(0x0c0a10));
  for (int x = 3; x < 192; ++x) im.set(x, 476, hex(0x2a2436));
  for (int y = 421; y < 477; ++y) im.set(191, y, hex(0x2a2436));
  text(im, 146, 422, "health", 1, kParch[4]);
  // The health trough.
  rect(im, 195, 419, 250, 14, kInk);
  gold_frame(im, 194, 418, 445, 433, 1);
  rect(im, 196, 420, 248, 12, hex(0x1a0c10));
  for (int x = 196; x < 444; ++x) {
    im.set(x, 420, hex(0x0a0408));
    im.set(x, 431, hex(0x3a1c20));
  }
  for (int y = 420; y < 432; ++y) im.set(196, y, hex(0x0a0408));
  for (int x = 205; x < 444; x += 10) im.set(x, 425, hex(0x2a1418));  // tick marks
  // Five book sockets.
  for (int i = 0; i < 5; ++i) {
    // Five sockets of 49 pixels at steps of 50, so the first covers columns 196 to 244 and the
    // last 396 to 444, just as wide as the trough above them.
    int x0 = 196 + 50 * i, x1 = 244 + 50 * i, y0 = 434, y1 = 476;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        int e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y));
        Col c;
        if (e == 0) c = kInk;
        else if (e == 1) c = (x - x0 < y1 - y && y - y0 < x1 - x) ? kIron[4] : kIron[2];
        else if (e == 2) c = kInk;
        else {
          float u = (x - (x0 + x1) / 2.0f) / 24, v = (y - (y0 + y1) / 2.0f) / 20;
          // Darkest in the middle and lighter towards the corners, which makes the socket look
          // hollow. The line below adds a shadow along its upper and left inner edge.
          c = ramp_at(kPanel, 0.15f + 0.2f * (u * u + v * v), x, y, 0.8f);
          if (y == y0 + 3 || x == x0 + 3) c = hex(0x060408);
        }
        im.set(x, y, c);
      }
    for (int cx2 : {x0 + 1, x1 - 1})
      for (int cy2 : {y0 + 1, y1 - 1}) im.set(cx2, cy2, kGold[5]);
    // The slot's key, left of where the game puts the book.
    text(im, x0 + 2, y1 - 11, std::string(1, static_cast<char>('1' + i)), 1, kGold[3]);
  }
  // The game's name on a plate at the right end.
  rect(im, 456, 428, 176, 40, kInk);
  gold_frame(im, 456, 428, 631, 467, 3);
  for (int y = 431; y < 465; ++y)
    for (int x = 459; x < 629; ++x) im.set(x, y, ramp_at(kPanel, 0.3f + 0.25f * (465 - y) / 34.0f, x, y, 0.8f));
  big_text(im, 544 - big_text_width("quarnel", 2, 2) / 2, 440, "quarnel", 2, kGold, kInk, 1, alpha(hex(0x000000), 0.5f), 1, 2);
  for (int k : {466, 614}) ellipse_shade(im, k + 0.5f, 448, 3, 3, kRed, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
  return im;
}

Img make_tiles() {
  Img atlas(256, 256);
  for (const TileDef& d : tile_defs()) {
    // The two empty values have no function, and calling an empty one would throw. Their cells
    // stay clear, as the check of value 0 expects.
    if (!d.draw) continue;
    Img t(T, T);
    d.draw(t);
    // Value 10 goes to column 2, row 1, so its picture starts at 64,32.
    blit(atlas, t, (d.value % 8) * T, (d.value / 8) * T);
  }
  return atlas;
}

Img make_font() {
  Img sheet(128, 128);
  for (int i = 0; i < font8x8::kSheetGlyphs; ++i) {
    // Sixteen glyphs to a row in the order of font8x8::kSheetOrder, not by character code.
    int cx = (i % 16) * 8, cy = (i / 16) * 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (font8x8::lit(font8x8::kSheetOrder[i], x, y)) sheet.set(cx + x, cy + y, Col{255, 255, 255, 255});
  }
  return sheet;
}

// ---------------------------------------------------------------------------
// Sounds: 44.1 kHz mono, synthesised from oscillators, noise and filters.

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;
using Wave = std::vector<float>;

int samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// A second-order filter section (the usual cookbook forms).
struct Biquad {
  // The defaults pass the input through unchanged until set() has been called.
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs. They belong to one signal, so a filter is copied or made
  // afresh for another; filter() and filter_loop() take theirs by value for that reason.
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum Kind { kLow, kHigh, kBand };
  // Changes the coefficients but not the memory, so the cutoff can be moved while a sound runs, as
  // snd_boss_die does.
  void set(Kind kind, float freq, float q) {
    float w = kTwoPi * freq / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    float a0 = 1 + al;
    switch (kind) {
      case kLow: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case kHigh: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case kBand: b0 = al; b1 = 0; b2 = -al; break;
    }
    a1 = -2 * c;
    a2 = 1 - al;
    // Scales all of them so that the current output has a weight of 1, which run() takes for
    // granted.
    b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
  }
  float run(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must move first; taking x1 before saving it to x2 would lose a sample.
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// Filters a loop as a loop: the filter runs round it until its state has
// settled, and only the last lap is kept, so the end flows into the start.
Wave filter_loop(const Wave& in, Biquad f) {
  Wave out(in.size());
  // Three laps with the same filter. The first two are overwritten and serve only to bring the
  // filter into the state it has at the end of a lap, so the kept lap starts as if it followed
  // itself.
  for (int lap = 0; lap < 3; ++lap)
    for (size_t i = 0; i < in.size(); ++i) out[i] = f.run(in[i]);
  return out;
}

Wave filter(const Wave& in, Biquad f) {
  Wave out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = f.run(in[i]);
  return out;
}

float peak(const Wave& w) {
  float p = 0;
  for (float v : w) p = std::max(p, std::fabs(v));
  return p;
}

void normalise(Wave& w, float to) {
  float p = peak(w);
  // Silence is left as it is, which avoids dividing by zero.
  if (p > 0)
    for (float& v : w) v *= to / p;
}

// Short fades so the sound starts and stops without a click.
void fade_ends(Wave& w, float in_s, float out_s) {
  int a = samples(in_s), b = samples(out_s);
  int n = static_cast<int>(w.size());
  // The first factor is 0, and so is the last sample's in the next loop, so both ends are exactly
  // zero, as check_outputs asks of sounds that do not loop. Fading after normalise can only lower
  // the peak.
  for (int i = 0; i < a && i < n; ++i) w[static_cast<size_t>(i)] *= static_cast<float>(i) / a;
  for (int i = 0; i < b && i < n; ++i) w[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / b;
}

struct Noise {
  Rng r;
  explicit Noise(uint64_t seed) : r(seed) {}
  // White noise from -1 up to just under 1, its sequence set by the seed.
  float operator()() { return r.unit() * 2 - 1; }
};

Wave snd_potion() {
  // A gulp, then bubbles rising in pitch as the bottle empties.
  Wave w(static_cast<size_t>(samples(0.36f)), 0.0f);
  Noise n(1101);
  const float starts[] = {0.0f, 0.05f, 0.10f, 0.145f, 0.19f, 0.23f, 0.27f};
  for (int b = 0; b < 7; ++b) {
    int s0 = samples(starts[b]);
    // Seven bubbles starting at 260 Hz and each 70 Hz higher, the last at 680. They last 70 ms but
    // start 40 to 50 ms apart, so they overlap and are added.
    float f0 = 260.0f + b * 70.0f, len = 0.07f;
    float ph = 0;
    for (int i = 0; i < samples(len) && s0 + i < static_cast<int>(w.size()); ++i) {
      float t = static_cast<float>(i) / kRate;
      float f = f0 * (1 + 1.8f * t / len);  // each bubble chirps upwards
      // The phase is summed step by step because the pitch moves; multiplying the current pitch by
      // the time would make it jump.
      ph += kTwoPi * f / kRate;
      // A 6 ms rise, an exponential fall, and a last 15 ms that runs down to zero, so a bubble
      // does not end with a click.
      float env = std::sin(3.1416f * std::min(1.0f, t / 0.006f) / 2) * std::exp(-t * 38) * std::min(1.0f, (len - t) / 0.015f);
      w[static_cast<size_t>(s0 + i)] += std::sin(ph) * env * (b == 0 ? 1.0f : 0.75f);
    }
  }
  Biquad lp;
  lp.set(Biquad::kLow, 2400, 0.7f);
  Wave hiss(w.size());
  for (float& v : hiss) v = n() * 0.03f;
  hiss = filter(hiss, lp);
  for (size_t i = 0; i < w.size(); ++i) w[i] += hiss[i];
  normalise(w, 0.8f);
  fade_ends(w, 0.003f, 0.02f);
  return w;
}

Wave snd_hurt() {
  // A thump under a buzzing zap that falls in pitch.
  Wave w(static_cast<size_t>(samples(0.2f)), 0.0f);
  Noise n(1201);
  Biquad bp;
  bp.set(Biquad::kBand, 1800, 1.2f);
  float ph = 0, ph2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The thump falls from 185 Hz towards 45, while the zap below falls from 1050 towards 150 and
    // is a square wave, hence its buzz.
    float f = 140.0f * std::exp(-t * 9) + 45;
    ph += kTwoPi * f / kRate;
    float thud = std::sin(ph) * std::exp(-t * 22);
    float fz = 900.0f * std::exp(-t * 10) + 150;
    ph2 += kTwoPi * fz / kRate;
    float zap = (std::sin(ph2) > 0 ? 1.0f : -1.0f) * 0.35f * std::exp(-t * 18);
    // The band filter runs inside the loop and keeps its memory from sample to sample, so the
    // noise must be passed through it in order.
    float crackle = bp.run(n()) * 1.6f * std::exp(-t * 30);
    w[i] = thud * 0.9f + zap + crackle;
  }
  Biquad lp;
  lp.set(Biquad::kLow, 5000, 0.7f);
  w = filter(w, lp);
  normalise(w, 0.85f);
  fade_ends(w, 0.002f, 0.02f);
  return w;
}

Wave snd_flames() {
  // One second of fire that loops: every ingredient repeats exactly once per
  // loop (noise laid round a ring, filters run round it, flutters with whole
  // cycles per loop), so the last sample leads straight into the first.
  const int N = kRate;
  Noise n(1301);
  Wave white(static_cast<size_t>(N));
  for (float& v : white) v = n();
  // The same white noise feeds both filters: its low part becomes the roar and its middle part the
  // hiss.
  Biquad low;
  low.set(Biquad::kLow, 320, 0.8f);
  Wave roar = filter_loop(white, low);
  Biquad mid;
  mid.set(Biquad::kBand, 900, 0.9f);
  Wave hiss = filter_loop(white, mid);
  // Crackles: short bright pops scattered round the ring.
  Wave pops(static_cast<size_t>(N), 0.0f);
  Rng r(1302);
  for (int k = 0; k < 46; ++k) {
    int at = r.irange(0, N - 1);
    float amp = r.range(0.25f, 1.0f), decay = r.range(500, 1600);
    int len = samples(0.012f);
    // Positions wrap round the end, so a pop that starts in the last 12 ms finishes at the
    // beginning of the loop. The decay is per second: 500 to 1600 means fading by a factor of e in
    // 2 to 0.6 ms.
    for (int i = 0; i < len; ++i) pops[static_cast<size_t>((at + i) % N)] += n() * amp * std::exp(-i / static_cast<float>(kRate) * decay);
  }
  Biquad hp, lp;
  hp.set(Biquad::kHigh, 1200, 0.7f);
  lp.set(Biquad::kLow, 5000, 0.7f);
  pops = filter_loop(filter_loop(pops, hp), lp);
  Wave w(static_cast<size_t>(N));
  float ph[3] = {r.range(0, kTwoPi), r.range(0, kTwoPi), r.range(0, kTwoPi)};
  for (int i = 0; i < N; ++i) {
    float t = static_cast<float>(i) / N;  // 0..1 round the loop
    // 3, 7 and 13 whole waves per loop, from random starting points: each returns to where it
    // began, and together they do not sound regular.
    float flutter = 1.0f + 0.25f * std::sin(kTwoPi * 3 * t + ph[0]) + 0.15f * std::sin(kTwoPi * 7 * t + ph[1]) +
                    0.1f * std::sin(kTwoPi * 13 * t + ph[2]);
    w[static_cast<size_t>(i)] = roar[static_cast<size_t>(i)] * 2.2f * flutter + hiss[static_cast<size_t>(i)] * 0.45f * flutter +
                                pops[static_cast<size_t>(i)] * 0.4f;
  }
  Biquad dc;
  dc.set(Biquad::kHigh, 40, 0.7f);
  // Removes any slow drift, again as a loop. No fade_ends follows: fading to zero would put a gap
  // into the fire once per second.
  w = filter_loop(w, dc);
  normalise(w, 0.8f);
  return w;
}

Wave snd_boss_die() {
  // A blast, then a long falling rumble with a few late bursts.
  Wave w(static_cast<size_t>(samples(1.25f)), 0.0f);
  Noise n(1401);
  Biquad lp;
  float ph = 0;
  const float bursts[] = {0.0f, 0.18f, 0.4f, 0.62f};
  for (size_t i = 0; i < w.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float cutoff = 150 + 2600 * std::exp(-t * 3.5f);
    // The cutoff falls from 2750 Hz towards 150. Recomputing it every 64 samples is frequent
    // enough to sound smooth and saves most of the work; the filter's memory carries on in
    // between.
    if (i % 64 == 0) lp.set(Biquad::kLow, cutoff, 0.9f);
    float env = 0;
    for (int b = 0; b < 4; ++b) {
      float dt = t - bursts[b];
      // Bursts not yet begun add nothing. The first is the loudest and dies away slowly; the other
      // three are about half as loud and short. Each rises over 4 ms.
      if (dt >= 0) env += (b == 0 ? 1.0f : 0.55f) * std::exp(-dt * (b == 0 ? 3.2f : 9.0f)) * std::min(1.0f, dt / 0.004f);
    }
    float rumble = lp.run(n()) * env;
    float f = 95.0f * std::exp(-t * 1.6f) + 28;
    ph += kTwoPi * f / kRate;
    float sub = std::sin(ph) * std::exp(-t * 2.2f) * std::min(1.0f, t / 0.01f);
    w[i] = rumble * 2.4f + sub * 0.8f;
  }
  normalise(w, 0.88f);
  fade_ends(w, 0.002f, 0.15f);
  return w;
}

Wave snd_blip() {
  Wave w(static_cast<size_t>(samples(0.08f)), 0.0f);
  float ph = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Starts at 1000 Hz and settles at 780 within a few hundredths of a second, which gives the
    // click of the blip.
    float f = 780 + 220 * std::exp(-t * 80);
    ph += kTwoPi * f / kRate;
    float env = std::min(1.0f, t / 0.004f) * std::exp(-t * 40);
    w[i] = (std::sin(ph) + 0.25f * std::sin(2 * ph)) * env;
  }
  normalise(w, 0.55f);
  fade_ends(w, 0.002f, 0.01f);
  return w;
}

Wave snd_book() {
  // A rising arpeggio of bell tones: C, E, G, high C, then a shimmer.
  Wave w(static_cast<size_t>(samples(0.62f)), 0.0f);
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int k = 0; k < 4; ++k) {
    int s0 = samples(0.075f * k);
    // The notes enter 75 ms apart and each rings on to the end, so they pile up into a chord.
    for (size_t i = static_cast<size_t>(s0); i < w.size(); ++i) {
      float t = static_cast<float>(i - static_cast<size_t>(s0)) / kRate;
      float f = notes[k];
      float env = std::min(1.0f, t / 0.003f);
      // The upper two tones are not whole multiples of the note, and they die away faster; that is
      // what makes it sound like a bell instead of an organ.
      float tone = std::sin(kTwoPi * f * t) * std::exp(-t * 6) + 0.35f * std::sin(kTwoPi * f * 2.76f * t) * std::exp(-t * 14) +
                   0.15f * std::sin(kTwoPi * f * 5.4f * t) * std::exp(-t * 25);
      w[i] += tone * env * (k == 3 ? 1.1f : 0.8f);
    }
  }
  // Shimmer: a soft high tremolo over the last note.
  for (size_t i = 0; i < w.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Begins just before the last note, which enters at 0.225 s, and fades in over 30 ms.
    if (t > 0.22f)
      w[i] += 0.12f * std::sin(kTwoPi * 4186 * t) * (0.5f + 0.5f * std::sin(kTwoPi * 14 * t)) * std::exp(-(t - 0.22f) * 7) *
              std::min(1.0f, (t - 0.22f) / 0.03f);
  }
  normalise(w, 0.8f);
  fade_ends(w, 0.002f, 0.05f);
  return w;
}

// ---------------------------------------------------------------------------
// Checks on what the game relies on. Any failure stops the tool before it
// writes anything.

struct Picture {
  std::string name;
  Img img;
};

struct Sound {
  std::string name;
  Wave wave;
  // Chooses the test in check_outputs: a loop must join at its ends, any other sound must begin
  // and end at rest.
  bool loop;
};

// Filled by expect() and read by main. Failures are collected, so one run reports all of them.
std::vector<std::string> g_failures;

void expect(bool ok, const std::string& what) {
  if (!ok) g_failures.push_back(what);
}

const Img* find_picture(const std::vector<Picture>& ps, const std::string& name) {
  // The result points into the list and is null if no picture has the name, so each caller tests
  // it before use.
  for (const Picture& p : ps)
    if (p.name == name) return &p.img;
  return nullptr;
}

bool cell_clear(const Img& im, int cx, int cy, int size) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (im.get(cx * size + x, cy * size + y).a) return false;
  return true;
}

float luminance(Col c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

void check_outputs(const std::vector<Picture>& ps, const std::vector<Sound>& ss) {
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"font.png", 128, 128},       {"tiles.png", 256, 256},   {"player.png", 256, 256}, {"enemy.png", 256, 256},
               {"boss1.png", 128, 128},      {"boss2.png", 128, 128},   {"boss4.png", 128, 128},  {"fence.png", 128, 64},
               {"spark.png", 32, 32},        {"fire.png", 32, 32},      {"oil.png", 32, 32},      {"potion.png", 32, 32},
               {"nullify.png", 64, 64},      {"cursor.png", 32, 32},    {"book.png", 32, 32},     {"item1.png", 32, 32},
               {"item2.png", 32, 32},        {"item3.png", 32, 32},     {"item4.png", 32, 32},    {"item5.png", 32, 32},
               {"win.png", 128, 128},        {"main.png", 640, 480},    {"instructions.png", 640, 480},
               {"overlay.png", 640, 480}};
  for (const auto& s : sizes) {
    const Img* im = find_picture(ps, s.name);
    // A missing picture gives null, which the first test catches before the sizes are read. A
    // picture whose size changes on purpose needs its line in the table changed too.
    expect(im && im->w == s.w && im->h == s.h, std::string(s.name) + ": missing or wrong size");
  }
  for (const Picture& p : ps) {
    bool any = false;
    for (const Col& c : p.img.px) any = any || c.a;
    expect(any, p.name + ": empty");
  }

  // The font: white glyphs in cells 0..36, nothing after; every glyph inked.
  if (const Img* f = find_picture(ps, "font.png")) {
    for (int i = 0; i < 256; ++i) {
      bool clear = cell_clear(*f, i % 16, i / 16, 8);
      // All glyphs but the last of the sheet order must have ink. The last one and all cells after
      // it must be clear.
      expect(i < font8x8::kSheetGlyphs - 1 ? !clear : clear, "font.png: cell " + std::to_string(i) + (clear ? " empty" : " not empty"));
    }
    for (const Col& c : f->px) expect(c.a == 0 || (c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255), "font.png: a pixel neither clear nor white");
  }

  // Ground tiles opaque, "no tile" clear.
  if (const Img* t = find_picture(ps, "tiles.png")) {
    expect(cell_clear(*t, 0, 0, T), "tiles.png: value 0 must be transparent");
    for (int v = 1; v < 32; ++v)
      for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
          if (t->get((v % 8) * T + x, (v / 8) * T + y).a != 255) {
            expect(false, "tiles.png: ground value " + std::to_string(v) + " has a see-through pixel");
            // Ends both pixel loops at the first hole, so a bad tile is reported once and not a
            // thousand times.
            x = y = T;
          }
  }

  // Sprite sheets: only the cells the game reads may hold anything.
  if (const Img* p = find_picture(ps, "player.png"))
    for (int cy = 0; cy < 8; ++cy)
      for (int cx = 0; cx < 8; ++cx) {
        bool used = (cy < 4 && cx < 5) || (cy == 0 && cx == 5);
        // Being used and being clear must differ: a used cell has to hold something, and any other
        // has to be empty.
        expect(used != cell_clear(*p, cx, cy, T), "player.png: cell " + std::to_string(cx) + "," + std::to_string(cy) + (used ? " empty" : " should be clear"));
      }
  if (const Img* e = find_picture(ps, "enemy.png"))
    for (int cy = 0; cy < 8; ++cy)
      for (int cx = 0; cx < 8; ++cx) {
        bool used = cy < 4 && cx < 4;
        expect(used != cell_clear(*e, cx, cy, T), "enemy.png: cell " + std::to_string(cx) + "," + std::to_string(cy) + (used ? " empty" : " should be clear"));
      }

  // The overlay: the room shows through (but for a 3-pixel edge), the strip is solid.
  if (const Img* o = find_picture(ps, "overlay.png")) {
    int leaks = 0, holes = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        Col c = o->get(x, y);
        // The same three pixels as the frame in make_overlay; the left, right and upper sides
        // only.
        bool edge = x < 3 || x > 636 || y < 3;
        if (y < 416 && !edge && c.a) ++leaks;
        if (y >= 416 && c.a != 255) ++holes;
      }
    expect(leaks == 0, "overlay.png: room area not transparent");
    expect(holes == 0, "overlay.png: status strip not opaque");
  }

  // The title: black labels over the menu ring must be readable, so the four
  // icon places and the label bands above them are light.
  if (const Img* m = find_picture(ps, "main.png")) {
    const int icons[4][2] = {{304, 234}, {382, 312}, {304, 390}, {226, 312}};
    for (const auto& ic : icons) {
      float darkest = 255;
      // The area for each icon is 96 wide and 44 high and begins 12 rows above it. For the one at
      // 304,234 that is columns 272 to 367 and rows 222 to 265. The darkest pixel decides, so a
      // single dark mark on the parchment fails the check.
      for (int y = ic[1] - 12; y < ic[1] + 32; ++y)
        for (int x = ic[0] + 16 - 48; x < ic[0] + 16 + 48; ++x) darkest = std::min(darkest, luminance(m->get(x, y)));
      expect(darkest > 120, "main.png: too dark under the menu icon at " + std::to_string(ic[0]) + "," + std::to_string(ic[1]));
    }
  }

  for (const Sound& s : ss) {
    expect(peak(s.wave) <= 0.9f, s.name + ": peak above 0.9");
    expect(!s.wave.empty(), s.name + ": empty");
    // An empty wave has been reported already; the tests below read its first and last samples,
    // which do not exist.
    if (s.wave.empty()) continue;
    if (s.loop) {
      // The jump from the last sample back to the first must look like any other step.
      float biggest = 0;
      for (size_t i = 1; i < s.wave.size(); ++i) biggest = std::max(biggest, std::fabs(s.wave[i] - s.wave[i - 1]));
      // Compares the seam with the largest step found inside the sound, so the limit adapts to how
      // rough the sound is.
      expect(std::fabs(s.wave.front() - s.wave.back()) <= biggest, s.name + ": loop seam jumps");
    } else {
      expect(std::fabs(s.wave.front()) < 0.01f && std::fabs(s.wave.back()) < 0.01f, s.name + ": does not start and end at rest");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const TileDef& d : tile_defs()) std::printf("%2d  %s\n", d.value, d.name);
    return 0;
  }
  // Anything that starts with a dash is refused, so a mistyped option does not become the name of
  // a folder. Exit codes are 2 for wrong use, 1 for a failure and 0 for success.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s OUT_DIR | --list\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  // File names are joined directly to this string further down, so it needs its slash.
  if (!dir.empty() && dir.back() != '/') dir += '/';

  // All pictures and sounds are made in memory first, so that they can be checked before a single
  // file is written.
  std::vector<Picture> pictures = {
      {"font.png", make_font()},       {"tiles.png", make_tiles()},     {"player.png", make_player()},
      {"enemy.png", make_enemy()},     {"boss1.png", make_boss1()},     {"boss2.png", make_boss2()},
      {"boss4.png", make_boss4()},     {"fence.png", make_fence()},     {"spark.png", make_spark()},
      {"fire.png", make_fire()},       {"oil.png", make_oil()},         {"potion.png", make_potion()},
      {"nullify.png", make_nullify()}, {"cursor.png", make_cursor()},   {"book.png", make_book()},
      {"win.png", make_win()},         {"main.png", make_main()},       {"instructions.png", make_instructions()},
      {"overlay.png", make_overlay()},
  };
  // The list counts from 0 and the file names from 1.
  for (int i = 0; i < 5; ++i) pictures.push_back({"item" + std::to_string(i + 1) + ".png", make_item(i)});
  std::vector<Sound> sounds = {
      {"snd_potion.wav", snd_potion(), false},     {"snd_hurt_spark.wav", snd_hurt(), false},
      {"snd_flames.wav", snd_flames(), true},      {"snd_boss_die.wav", snd_boss_die(), false},
      {"snd_menu_blip.wav", snd_blip(), false},    {"snd_book.wav", snd_book(), false},
  };

  // A new picture or sound gets the general checks once it is in these lists; particular sizes and
  // layouts have to be added to check_outputs.
  check_outputs(pictures, sounds);
  if (!g_failures.empty()) {
    for (const std::string& f : g_failures) std::fprintf(stderr, "gen_assets: %s\n", f.c_str());
    return 1;
  }

  for (const Picture& p : pictures) {
    std::vector<uint8_t> b = p.img.bytes();
    // The first file that cannot be written ends the run. Files written before it stay in the
    // folder.
    if (!png_write::write_rgba(dir + p.name, p.img.w, p.img.h, b.data())) {
      std::fprintf(stderr, "gen_assets: cannot write %s%s\n", dir.c_str(), p.name.c_str());
      return 1;
    }
  }
  for (const Sound& s : sounds) {
    if (!wav_write::write_mono16(dir + s.name, s.wave, kRate)) {
      std::fprintf(stderr, "gen_assets: cannot write %s%s\n", dir.c_str(), s.name.c_str());
      return 1;
    }
  }
  std::printf("gen_assets: wrote %zu pictures and %zu sounds to %s\n", pictures.size(), sounds.size(), dir.c_str());
  return 0;
}
