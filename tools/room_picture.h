// Rooms as the game shows them, for the tools that look at the shipped
// world (gen_worldmap, room_contrast): reading the tile atlas and the room
// files of a maps/ folder, and drawing a room's cells with the real tiles.
//
// Header-only; needs zlib (uncompress).
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include <zlib.h>

#include "rooms/room.h"

namespace room_picture
{

const int ATLAS_TILES = 8;  // the atlas is 8 x 8 tiles of 32 pixels

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // straight alpha, row-major
    uint8_t *at(int x, int y) { return &rgba[((size_t)y * (size_t)w + (size_t)x) * 4]; }
    const uint8_t *at(int x, int y) const { return &rgba[((size_t)y * (size_t)w + (size_t)x) * 4]; }
};

// Every complaint names the tool and stops it.
[[noreturn]] inline void fail(const std::string &what)
{
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    exit(1);
}

inline bool read_bytes(const std::string &path, std::vector<uint8_t> &out)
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

inline int paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Decodes an 8-bit RGBA or RGB PNG without interlacing, which covers every
// picture our tools write.
inline Image decode_png(const std::string &path)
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
inline bool coords_of_name(const std::string &name, int &x, int &y)
{
    char tail[8];
    return sscanf(name.c_str(), "room%d_%d%7s", &x, &y, tail) == 3 && strcmp(tail, ".bin") == 0;
}

inline std::vector<Room> read_rooms(const std::string &dir)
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
inline void blend(uint8_t *dst, const uint8_t *src)
{
    int a = src[3];
    for (int k = 0; k < 3; k++)
        dst[k] = (uint8_t)((src[k] * a + dst[k] * (255 - a) + 127) / 255);
    dst[3] = 255;
}

// One tile value of the atlas over the 32 x 32 block at (ox, oy) of img.
inline void draw_tile(Image &img, const Image &atlas, int tile, int ox, int oy)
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

// The tile atlas, refused unless it is the game's 8 x 8 tiles.
inline Image read_atlas(const std::string &path)
{
    Image atlas = decode_png(path);
    if (atlas.w != ATLAS_TILES * TILE_SIZE || atlas.h != ATLAS_TILES * TILE_SIZE)
        fail("the tile atlas must be 256 x 256 pixels");
    return atlas;
}

// The room at full size as the game draws it: ground, then the decoration
// over it, on the game's black.
inline Image draw_room(const Room &room, const Image &atlas)
{
    Image full;
    full.w = ROOM_WIDTH;
    full.h = ROOM_HEIGHT;
    full.rgba.assign((size_t)full.w * (size_t)full.h * 4, 0);
    for (size_t i = 0; i < full.rgba.size(); i += 4)
        full.rgba[i + 3] = 255;
    for (int r = 0; r < ROOM_ROWS; r++)
        for (int c = 0; c < ROOM_COLS; c++) {
            int i = r * ROOM_COLS + c;
            draw_tile(full, atlas, room.ground[i], c * TILE_SIZE, r * TILE_SIZE);
            draw_tile(full, atlas, room.decor[i], c * TILE_SIZE, r * TILE_SIZE);
        }
    return full;
}

} // namespace room_picture
