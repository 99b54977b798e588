// The kit the ground tiles are built with: drawing that wraps round the tile,
// blocks of masonry, cracks, moss and pebbles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tiles.h"

// Paints stonework, cracks, moss, pebbles and wall borders into a tile image. bond lays out the
// blocks, masonry shades each pixel by the block found under it, and the other painters draw over
// what is already there, so they come after. Blocks, cracks and pebbles that cross an edge return
// on the opposite side, so repeated tiles join up.
struct BlockHit {
    int id = -1, lx = 0, ly = 0, bw = 0, bh = 0;
};

void set_wrap(Img &t, int x, int y, Col c)
{
    t.set(wrapi(x, t.w), wrapi(y, t.h), c);
}

void blend_wrap(Img &t, int x, int y, Col c, float k)
{
    t.blend(wrapi(x, t.w), wrapi(y, t.h), c, k);
}

// The first block in list order wins, tried in place and moved one cell each way. In a 32-pixel
// cell, blocks -8..8 and 24..40 are two ends of one stone: x = 30 also counts as -2 and hits the
// first, so both halves share an id and a tone.
static BlockHit find_block(const std::vector<Block> &bs, int x, int y)
{
    for (size_t i = 0; i < bs.size(); ++i)
        for (int oy : {0, -CELL, CELL})
            for (int ox : {0, -CELL, CELL}) {
                int X = x + ox, Y = y + oy;
                const Block &b = bs[i];
                if (X >= b.x0 && X < b.x1 && Y >= b.y0 && Y < b.y1)
                    return BlockHit{static_cast<int>(i), X - b.x0, Y - b.y0, b.x1 - b.x0,
                                    b.y1 - b.y0};
            }
    return BlockHit{};
}

// A shift from 0 to bw leaves no gap at the left edge. shifts must not be empty, and bw and bh
// must be above zero or the loops never end.
std::vector<Block> bond(int bw, int bh, const std::vector<int> &shifts)
{
    std::vector<Block> out;
    int row = 0;
    for (int y = 0; y < CELL; y += bh, ++row) {
        int s = shifts[static_cast<size_t>(row) % shifts.size()];
        for (int x = s - bw; x < CELL + s; x += bw)
            if (x < CELL && x + bw > 0)
                out.push_back(Block{x, y, x + bw, y + bh});
    }
    return out;
}

void masonry(Img &t, const std::vector<Block> &blocks, const Masonry &m)
{
    each_px(CELL, CELL, [&](int x, int y) {
        BlockHit b = find_block(blocks, x, y);
        // Only a block's first column and row are joint, so neighbours share one line of mortar.
        if (b.id < 0 || b.lx == 0 || b.ly == 0) {
            t.set(x, y, ramp_at(*m.ramp, m.joint + 0.06f * h01(x, y, m.seed + 3), x, y, 0.3f));
            return;
        }
        float v = m.base + (h01(b.id, 7, m.seed) - 0.5f) * 2 * m.spread;
        v += (fbm(x / 8.0f, y / 8.0f, 4, 3, m.seed + 11) - 0.5f) * m.grain;
        if (b.lx <= m.rim || b.ly <= m.rim)
            v += 0.13f + (m.rim > 1 ? 0.08f : 0);
        if (b.lx >= b.bw - m.rim || b.ly >= b.bh - m.rim)
            v -= 0.17f;
        float sp = h01(x, y, m.seed + 5);
        if (sp > 0.93f)
            v -= 0.1f;
        if (sp < 0.04f)
            v += 0.08f;
        t.set(x, y, ramp_at(*m.ramp, v, x, y, 0.55f));
    });
}

void crack(Img &t, Rng &r, int x, int y, int len, const Ramp &ramp)
{
    float dx = r.range(-1, 1), dy = r.range(-1, 1);
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (int i = 0; i < len; ++i) {
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        set_wrap(t, ix, iy, ramp[0]);
        if (r.unit() < 0.5f)
            set_wrap(t, ix + 1, iy + 1, ramp[ramp.size() / 2 + 1]);
        // ramp needs at least three colours for this index to exist.
        dx += r.range(-0.6f, 0.6f);
        dy += r.range(-0.6f, 0.6f);
        float n = std::hypot(dx, dy) + 1e-3f;
        dx /= n;
        dy /= n;
        fx += dx;
        fy += dy;
        // A crack of 10 forks into branches of 3, which are too short to fork again.
        if (r.unit() < 0.12f && len > 6)
            crack(t, r, ix, iy, len / 3, ramp);
    }
}

void moss(Img &t, uint32_t seed, float amount)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float n = fbm(x / 8.0f, y / 8.0f, 4, 3, seed);
        if (n > 1.0f - amount) {
            // With amount 0.42 the cutoff is 0.58, so n = 0.68 gives 0.47 before the jitter.
            float v = 0.25f + (n - (1.0f - amount)) * 2.2f + (h01(x, y, seed) - 0.5f) * 0.2f;
            t.set(x, y, ramp_at(kGrass, v, x, y, 0.7f));
        }
    });
}

void pebble(Img &t, float cx, float cy, float rx, float ry, const Ramp &ramp)
{
    each_ellipse(cx + 0.7f, cy + 0.8f, rx, ry,
                 [&](int x, int y, float, float) { blend_wrap(t, x, y, hex(0x140c10), 0.35f); });
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        set_wrap(t, x, y, ramp_at(ramp, 0.25f + 0.75f * dome_light(u, v), x, y, 0.4f));
    });
}

void wall_rim(Img &t)
{
    const Col light = hex(0xfff4dc), shade = hex(0x08060c);
    each_px(CELL, CELL, [&](int x, int y) {
        // Distance to the nearest edge; at 4 only the top and left sides are lit.
        int e = std::min(std::min(x, y), std::min(CELL - 1 - x, CELL - 1 - y));
        if (e == 0)
            t.blend(x, y, shade, 0.85f);
        else if (e <= 3)
            t.blend(x, y, shade, 0.45f);
        else if (e == 4 && (x == e || y == e))
            t.blend(x, y, light, 0.3f);
    });
}
