// Immediate-mode drawing primitives. Rectangles are x0, x1, y0, y1
// (left, right, top, bottom).
#pragma once
#include <cstdint>

void draw_image(uint32_t texture, int x0, int x1, int y0, int y1);
void draw_image_part(uint32_t texture, int x0, int x1, int y0, int y1,
                     float s0, float s1, float t0, float t1);
void draw_rect(int x0, int x1, int y0, int y1, float r, float g, float b, float a);
// These only emit vertices: the caller binds, colours and opens the batch.
int draw_tile(int tile, int x, int y);
void emit_quad_part(float x0, float x1, float y0, float y1, float s0, float s1, float t0, float t1);
// The whole texture over the rectangle.
void emit_quad(float x0, float x1, float y0, float y1);
// The same, white at the given alpha: the colour is given with each vertex,
// since a browser's GL takes a colour inside a batch for one vertex only.
void emit_faded_quad(float x0, float x1, float y0, float y1, float alpha);
int draw_tile_outline(int flag, int x, int y);
// Blended over a pixel, a fragment of alpha 0 leaves the pixel as it was:
// with this on, such fragments are dropped before the blend, so the pixels
// a sprite's clear texels cover are neither blended nor written. Only for
// drawing where every unblended draw is opaque; never while plain_drawing.
void skip_transparent_texels(bool on);
// Between these, draws write every fragment, unblended and untested: llvmpipe
// then takes an opaque draw over a whole tile as replacing what lay there.
void begin_unblended(void);
void end_unblended(void);
