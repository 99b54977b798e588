// gen_worldmap: one picture of every room of a maps/ folder, drawn with the
// real tile atlas, each room at its place in the world grid.
//
//   gen_worldmap MAPS_DIR TILES_PNG OUT_PNG [PIXELS_PER_CELL]
//
// PIXELS_PER_CELL is 4, 8 (the default), 16 or 32. Each room is drawn like
// the game draws it (ground, then the decoration over it) and scaled down by
// averaging; solid cells are shaded darker and door cells (ground 8, the
// barred door) are framed in yellow. The room's coordinates stand in its
// top-left corner. We ship docs/worldmap.png made from the committed maps/.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include <zlib.h>

#include "font8x8.h"
#include "png_write.h"
#include "world/room.h"

namespace {

const uint8_t DOOR_TILE = 8;
const int ATLAS_TILES = 8;  // the atlas is 8 x 8 tiles of 32 pixels
const int GAP = 2;          // pixels between neighbouring rooms
const int MARGIN = 8;
const int FOOTER = 20;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // straight alpha, row-major
    uint8_t *at(int x, int y) { return &rgba[((size_t)y * (size_t)w + (size_t)x) * 4]; }
    const uint8_t *at(int x, int y) const { return &rgba[((size_t)y * (size_t)w + (size_t)x) * 4]; }
};

[[noreturn]] void fail(const std::string &what)
{
    fprintf(stderr, "gen_worldmap: %s\n", what.c_str());
    exit(1);
}

bool read_bytes(const std::string &path, std::vector<uint8_t> &out)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return false;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    fclose(f);
    return true;
}

uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

int paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Decodes an 8-bit RGBA or RGB PNG without interlacing, which covers every
// picture our tools write.
Image decode_png(const std::string &path)
{
    std::vector<uint8_t> file;
    if (!read_bytes(path, file))
        fail("cannot read " + path);
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || memcmp(file.data(), sig, 8) != 0)
        fail(path + " is not a PNG");
    int w = 0, h = 0, colour = -1;
    std::vector<uint8_t> z;
    size_t p = 8;
    while (p + 12 <= file.size()) {
        uint32_t len = be32(&file[p]);
        if (p + 12 + len > file.size())
            fail(path + ": truncated chunk");
        const uint8_t *type = &file[p + 4];
        const uint8_t *data = &file[p + 8];
        if (memcmp(type, "IHDR", 4) == 0) {
            if (len < 13)
                fail(path + ": short IHDR");
            w = (int)be32(data);
            h = (int)be32(data + 4);
            colour = data[9];
            if (data[8] != 8 || (colour != 6 && colour != 2) || data[12] != 0)
                fail(path + ": only 8-bit RGB(A) without interlacing is read here");
        } else if (memcmp(type, "IDAT", 4) == 0) {
            z.insert(z.end(), data, data + len);
        } else if (memcmp(type, "IEND", 4) == 0) {
            break;
        }
        p += 12 + len;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        fail(path + ": bad size");
    const size_t bpp = colour == 6 ? 4 : 3;
    const size_t stride = (size_t)w * bpp;
    std::vector<uint8_t> raw((stride + 1) * (size_t)h);
    uLongf raw_len = (uLongf)raw.size();
    if (uncompress(raw.data(), &raw_len, z.data(), (uLong)z.size()) != Z_OK || raw_len != raw.size())
        fail(path + ": cannot inflate the pixels");

    std::vector<uint8_t> pix(stride * (size_t)h);
    for (int y = 0; y < h; y++) {
        const uint8_t *in = &raw[(size_t)y * (stride + 1)];
        uint8_t *row = &pix[(size_t)y * stride];
        const uint8_t *prev = y > 0 ? row - stride : NULL;
        int filter = in[0];
        for (size_t i = 0; i < stride; i++) {
            int a = i >= bpp ? row[i - bpp] : 0;
            int b = prev ? prev[i] : 0;
            int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
            int x = in[1 + i];
            switch (filter) {
            case 0: break;
            case 1: x += a; break;
            case 2: x += b; break;
            case 3: x += (a + b) >> 1; break;
            case 4: x += paeth(a, b, c); break;
            default: fail(path + ": bad row filter");
            }
            row[i] = (uint8_t)(x & 0xff);
        }
    }
    Image im;
    im.w = w;
    im.h = h;
    im.rgba.resize((size_t)w * (size_t)h * 4);
    for (size_t i = 0; i < (size_t)w * (size_t)h; i++) {
        for (size_t k = 0; k < 3; k++)
            im.rgba[i * 4 + k] = pix[i * bpp + k];
        im.rgba[i * 4 + 3] = bpp == 4 ? pix[i * bpp + 3] : 255;
    }
    return im;
}

// Room files by the game's naming: maps/room%d_%d.bin.
bool coords_of_name(const std::string &name, int &x, int &y)
{
    char tail[8];
    return sscanf(name.c_str(), "room%d_%d%7s", &x, &y, tail) == 3 && strcmp(tail, ".bin") == 0;
}

std::vector<Room> read_rooms(const std::string &dir)
{
    DIR *d = opendir(dir.c_str());
    if (d == NULL)
        fail("cannot open " + dir);
    std::vector<std::string> names;
    while (struct dirent *e = readdir(d)) {
        int x, y;
        if (coords_of_name(e->d_name, x, y))
            names.push_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    std::vector<Room> rooms;
    for (const std::string &name : names) {
        std::vector<uint8_t> bytes;
        if (!read_bytes(dir + "/" + name, bytes) || bytes.size() != (size_t)ROOM_FILE_SIZE)
            fail(dir + "/" + name + " is not a 788-byte room file");
        Room room;
        memcpy(room.ground, &bytes[0], ROOM_CELLS);
        memcpy(room.decor, &bytes[ROOM_CELLS], ROOM_CELLS);
        memcpy(room.solid, &bytes[2 * ROOM_CELLS], ROOM_CELLS);
        int x = 0, y = 0;
        coords_of_name(name, x, y);
        // The game files a room under its name, whatever it stores.
        room.x = x;
        room.y = y;
        rooms.push_back(room);
    }
    if (rooms.empty())
        fail("no room files in " + dir);
    return rooms;
}

// Source-over of a straight-alpha pixel onto an opaque one.
void blend(uint8_t *dst, const uint8_t *src)
{
    int a = src[3];
    for (int k = 0; k < 3; k++)
        dst[k] = (uint8_t)((src[k] * a + dst[k] * (255 - a) + 127) / 255);
    dst[3] = 255;
}

// One tile value of the atlas over the 32 x 32 block at (ox, oy) of img.
void draw_tile(Image &img, const Image &atlas, int tile, int ox, int oy)
{
    if (tile == 0)
        return;
    int tiles_per_row = atlas.w / TILE_SIZE;
    int tx = (tile % ATLAS_TILES) * TILE_SIZE, ty = (tile / ATLAS_TILES) * TILE_SIZE;
    if (tiles_per_row < ATLAS_TILES || ty + TILE_SIZE > atlas.h)
        return;  // beyond the atlas: the game shows clamped edge pixels; we show nothing
    for (int y = 0; y < TILE_SIZE; y++)
        for (int x = 0; x < TILE_SIZE; x++)
            blend(img.at(ox + x, oy + y), atlas.at(tx + x, ty + y));
}

void shade(uint8_t *px, int num, int den)
{
    for (int k = 0; k < 3; k++)
        px[k] = (uint8_t)(px[k] * num / den);
}

void put(Image &img, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= img.w || y >= img.h)
        return;
    uint8_t *p = img.at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

void text(Image &img, int x, int y, const std::string &s, uint8_t r, uint8_t g, uint8_t b)
{
    for (size_t i = 0; i < s.size(); i++)
        for (int gy = 0; gy < 8; gy++)
            for (int gx = 0; gx < 8; gx++)
                if (font8x8::lit(s[i], gx, gy)) {
                    put(img, x + (int)i * 7 + gx + 1, y + gy + 1, 0, 0, 0);
                    put(img, x + (int)i * 7 + gx, y + gy, r, g, b);
                }
}

// The room as the game shows it, then scaled to `cell` pixels per cell.
Image render_room(const Room &room, const Image &atlas, int cell)
{
    Image full;
    full.w = ROOM_WIDTH;
    full.h = ROOM_HEIGHT;
    full.rgba.assign((size_t)full.w * (size_t)full.h * 4, 0);
    for (size_t i = 0; i < full.rgba.size(); i += 4)
        full.rgba[i + 3] = 255;  // the game's clear colour is black
    for (int r = 0; r < ROOM_ROWS; r++)
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            draw_tile(full, atlas, room.ground[i], c * TILE_SIZE, r * TILE_SIZE);
            draw_tile(full, atlas, room.decor[i], c * TILE_SIZE, r * TILE_SIZE);
        }

    int k = TILE_SIZE / cell;
    Image small;
    small.w = ROOM_COLS * cell;
    small.h = ROOM_ROWS * cell;
    small.rgba.assign((size_t)small.w * (size_t)small.h * 4, 255);
    for (int y = 0; y < small.h; y++)
        for (int x = 0; x < small.w; x++) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; j++)
                for (int i = 0; i < k; i++) {
                    const uint8_t *p = full.at(x * k + i, y * k + j);
                    for (int ch = 0; ch < 3; ch++)
                        sum[ch] += p[ch];
                }
            uint8_t *q = small.at(x, y);
            for (int ch = 0; ch < 3; ch++)
                q[ch] = (uint8_t)((sum[ch] + k * k / 2) / (k * k));
        }

    for (int r = 0; r < ROOM_ROWS; r++)
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            bool door = room.ground[i] == DOOR_TILE;
            for (int y = 0; y < cell; y++)
                for (int x = 0; x < cell; x++) {
                    uint8_t *q = small.at(c * cell + x, r * cell + y);
                    bool edge = x == 0 || y == 0 || x == cell - 1 || y == cell - 1;
                    if (door && edge) {
                        q[0] = 255;
                        q[1] = 220;
                        q[2] = 40;
                    } else if (room.solid[i] != 0) {
                        shade(q, 11, 20);
                    }
                }
        }
    return small;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: %s MAPS_DIR TILES_PNG OUT_PNG [PIXELS_PER_CELL]\n", argv[0]);
        return 2;
    }
    int cell = argc == 5 ? atoi(argv[4]) : 8;
    if (cell != 4 && cell != 8 && cell != 16 && cell != 32)
        fail("PIXELS_PER_CELL must be 4, 8, 16 or 32");
    Image atlas = decode_png(argv[2]);
    if (atlas.w != ATLAS_TILES * TILE_SIZE || atlas.h != ATLAS_TILES * TILE_SIZE)
        fail("the tile atlas must be 256 x 256 pixels");
    std::vector<Room> rooms = read_rooms(argv[1]);

    int min_x = rooms[0].x, max_x = rooms[0].x, min_y = rooms[0].y, max_y = rooms[0].y;
    for (const Room &r : rooms) {
        min_x = std::min(min_x, (int)r.x);
        max_x = std::max(max_x, (int)r.x);
        min_y = std::min(min_y, (int)r.y);
        max_y = std::max(max_y, (int)r.y);
    }
    if (max_x - min_x > 63 || max_y - min_y > 63)
        fail("the rooms spread over more than 64 x 64 places");
    const int room_w = ROOM_COLS * cell, room_h = ROOM_ROWS * cell;
    Image out;
    out.w = 2 * MARGIN + (max_x - min_x + 1) * (room_w + GAP) - GAP;
    out.h = 2 * MARGIN + (max_y - min_y + 1) * (room_h + GAP) - GAP + FOOTER;
    out.rgba.resize((size_t)out.w * (size_t)out.h * 4);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 24;
        out.rgba[i + 1] = 24;
        out.rgba[i + 2] = 32;
        out.rgba[i + 3] = 255;
    }
    for (const Room &room : rooms) {
        Image small = render_room(room, atlas, cell);
        int ox = MARGIN + (room.x - min_x) * (room_w + GAP);
        int oy = MARGIN + (room.y - min_y) * (room_h + GAP);
        for (int y = 0; y < small.h; y++)
            memcpy(out.at(ox, oy + y), small.at(0, y), (size_t)small.w * 4);
        text(out, ox + 3, oy + 3, std::to_string(room.x) + " " + std::to_string(room.y), 255, 255, 255);
    }
    text(out, MARGIN, out.h - FOOTER + 4, "darker: solid   yellow frame: door", 230, 230, 230);

    if (!png_write::write_rgba(argv[3], out.w, out.h, out.rgba.data()))
        fail(std::string("cannot write ") + argv[3]);
    printf("gen_worldmap: %zu rooms, %d x %d pixels, written to %s\n", rooms.size(), out.w, out.h,
           argv[3]);
    return 0;
}
