#include "screens/play_screen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <cmath>
#include <string>
#include <cstring>

#include "actors/boss.h"
#include "actors/enemies.h"
#include "actors/fence.h"
#include "actors/pickups.h"
#include "actors/player.h"
#include "actors/shots.h"
#include "core/session.h"
#include "core/world.h"
#include "game/play_update.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/textures.h"
#include "media/view.h"
#include "rooms/editor.h"
#include "rooms/transition.h"
#include "screens/room_cache.h"

// The status strip below the room area.
const int STRIP_LEFT = 196;
const float HEALTH_BAR_LENGTH = 247.0f;
const int HEALTH_BAR_TOP = 420;
const int HEALTH_BAR_BOTTOM = 431;
const int SLOT_PITCH = 50;
const int SLOT_WIDTH = 48;
const int SLOT_TOP = 434;
const int SLOT_BOTTOM = 476;
const int ICON_INSET = 10;
const int ICON_TOP = 440;
const int ICON_BOTTOM = 472;
const int MESSAGE_X = 3;
const int MESSAGE_Y = 460;
const int CURSOR_SIZE = 32;
// A still of play: how dark its veil, and the size of its line's letters.
const float STILL_DIM = 0.55f;
const int STILL_GLYPH = 16;
// The options mark: in the strip's left box, above the message line.
const int MARK_X = 3;
const int MARK_SPEED_Y = 432;
const int MARK_ASSISTS_Y = 444;

// The room area in GL window coordinates (origin at the bottom-left).
const int VIEW_X = 0;
const int VIEW_Y = 64;

void (*play_layer_hook)(PlayLayer layer);

static void mark_layer(PlayLayer layer)
{
    if (play_layer_hook != nullptr)
        play_layer_hook(layer);
}

static bool all_books_owned(void)
{
    for (int i = 0; i < BOOK_SLOTS; i++)
        if (inventory.books[i].owned == 0)
            return false;
    return true;
}

static void draw_layer(const Room &r, const uint8_t *layer)
{
    glBegin(GL_QUADS);
    for (int row = 0; row < ROOM_ROWS; row++) {
        for (int col = 0; col < ROOM_COLS; col++) {
            int x = (col + r.x * ROOM_COLS) * TILE_SIZE;
            int y = (row + r.y * ROOM_ROWS) * TILE_SIZE;
            draw_tile(layer[row * ROOM_COLS + col], x, y);
        }
    }
    glEnd();
}

// Whether every ground tile of the room is one that load_textures found
// fully opaque in the atlas now in use (0 draws nothing).
static bool ground_is_opaque(const Room &r)
{
    if (opaque_ground_atlas == 0 || opaque_ground_atlas != tex_tiles)
        return false;
    for (int cell = 0; cell < ROOM_CELLS; cell++)
        if (r.ground[cell] >= 32)
            return false;
    return true;
}

void draw_room(const Room &r)
{
    glBindTexture(GL_TEXTURE_2D, tex_tiles);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Cells never overlap, so the whole ground can go before the decor; an
    // opaque tile blended gives the tile itself, and unblended it costs
    // llvmpipe much less.
    bool opaque = ground_is_opaque(r);
    if (opaque)
        begin_unblended();
    mark_layer(LAYER_FLOOR);
    draw_layer(r, r.ground);
    if (opaque)
        end_unblended();
    mark_layer(LAYER_DECOR);
    draw_layer(r, r.decor);
    if (!editor_on)
        return;
    // The editor shows every blocking cell as a red square.
    bind_untextured();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    for (int row = 0; row < ROOM_ROWS; row++) {
        for (int col = 0; col < ROOM_COLS; col++) {
            int x = (col + r.x * ROOM_COLS) * TILE_SIZE;
            int y = (row + r.y * ROOM_ROWS) * TILE_SIZE;
            draw_tile_outline(r.solid[row * ROOM_COLS + col], x, y);
        }
    }
    glEnd();
}

// The overlay is transparent but for a thin frame and the status strip, and
// llvmpipe pays for every blended pixel: draw only the bands load_textures
// found around its alpha, with the whole quad's texture coordinates
// (s = x / width, t = y / height), so every pixel comes out the same.
static void draw_overlay(void)
{
    const OverlayBands &o = overlay_bands;
    if (o.texture != tex_overlay || o.bands.empty() || o.width != GAME_WIDTH ||
        o.height != GAME_HEIGHT) {
        draw_image(tex_overlay, 0, GAME_WIDTH, 0, GAME_HEIGHT);
        return;
    }
    float w = (float)GAME_WIDTH, h = (float)GAME_HEIGHT;
    for (const OverlayBand &b : o.bands)
        draw_image_part(tex_overlay, b.x0, b.x1, b.y0, b.y1, (float)b.x0 / w, (float)b.x1 / w,
                        (float)b.y0 / h, (float)b.y1 / h);
}

void draw_health_bar(void)
{
    float right = player.health * HEALTH_BAR_LENGTH + (float)STRIP_LEFT;
    bind_untextured();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f((float)STRIP_LEFT, (float)HEALTH_BAR_TOP);
    glVertex2f(right, (float)HEALTH_BAR_TOP);
    glVertex2f(right, (float)HEALTH_BAR_BOTTOM);
    glVertex2f((float)STRIP_LEFT, (float)HEALTH_BAR_BOTTOM);
    glEnd();
}

void draw_inventory(void)
{
    for (int i = 0; i < BOOK_SLOTS; i++) {
        int left = STRIP_LEFT + SLOT_PITCH * i;
        if (i == player.slot)
            draw_rect(left, left + SLOT_WIDTH, SLOT_TOP, SLOT_BOTTOM, 0.0f, 0.7f, 0.0f, 0.5f);
        if (inventory.books[i].owned)
            draw_image(tex_items[i], left + ICON_INSET, left + ICON_INSET + 32, ICON_TOP, ICON_BOTTOM);
    }
}

// While the game runs slower or an assist helps, the strip says so, for
// the player and for anyone watching a demo.
static void draw_options_mark(void)
{
    if (!options_change_play(play_options))
        return;
    if (play_options.speed != FULL_SPEED) {
        std::string speed = "speed " + std::to_string(play_options.speed);
        draw_text(speed.c_str(), MARK_X, MARK_SPEED_Y, 1.0f, 0.85f, 0.3f, 1.0f);
    }
    const char *assists = play_options.half_health_continue && play_options.no_harm ? "half health no harm"
                          : play_options.half_health_continue                       ? "half health"
                          : play_options.no_harm                                    ? "no harm"
                                                                                    : nullptr;
    if (assists != nullptr)
        draw_text(assists, MARK_X, MARK_ASSISTS_Y, 1.0f, 0.85f, 0.3f, 1.0f);
}

// The bosses drawn before the fence, or those drawn over it: all of them
// while scrolling, at rest those of the player's room.
static void draw_bosses(bool over_fence, bool all)
{
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (boss_kinds[k].drawn_over_fence == over_fence &&
            (all || in_player_room(bosses[k].x, bosses[k].y)))
            draw_boss(k);
}

// While scrolling, everything is drawn: the scissor and the camera keep only
// the two visible rooms on screen.
static void draw_scrolling_world(void)
{
    glEnable(GL_SCISSOR_TEST);
    glPushMatrix();
    scissor_game_rect(VIEW_X, VIEW_Y, ROOM_WIDTH, ROOM_HEIGHT);
    float tx = std::floor(-(float)transition_dx * transition_progress * (float)ROOM_COLS *
                              (float)TILE_SIZE + 0.5f);
    float ty = std::floor(-(float)transition_dy * transition_progress * (float)ROOM_ROWS *
                              (float)TILE_SIZE + 0.5f);
    glTranslatef(tx, ty, 0.0f);
    draw_room(current_room);
    draw_room(next_room);
    mark_layer(LAYER_ENTITIES);
    draw_oil_on_ground();
    draw_pickups();
    for (size_t i = 0; i < enemies.size(); i++)
        draw_enemy(enemies[i]);
    draw_bosses(false, true);
    draw_fence();
    draw_bosses(true, true);
    draw_player();
    draw_boss_shots();
    draw_damage_numbers();
    glPopMatrix();
    glDisable(GL_SCISSOR_TEST);
}

// At rest only the player's room is alive on screen; things of other rooms
// are left out even where they would fall inside the window.
static void draw_still_world(void)
{
    mark_layer(LAYER_FLOOR);
    draw_room_cached(current_room);
    mark_layer(LAYER_ENTITIES);
    draw_oil_on_ground();
    draw_pickups();
    for (size_t i = 0; i < enemies.size(); i++)
        if (in_player_room(enemies[i].x, enemies[i].y))
            draw_enemy(enemies[i]);
    draw_bosses(false, false);
    if (in_player_room(fence.x, fence.y))
        draw_fence();
    draw_bosses(true, false);
    draw_player();
    draw_boss_shots();
    draw_damage_numbers();
}

void play_draw_unseen(void)
{
    // The things play_draw draws, in its order: while scrolling all of
    // them, at rest those of the player's room.
    bool all = transition_active;
    for (size_t i = 0; i < enemies.size(); i++)
        if (all || in_player_room(enemies[i].x, enemies[i].y))
            animate_enemy(enemies[i]);
    if (all || in_player_room(fence.x, fence.y))
        animate_fence();
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (boss_kinds[k].draw_unseen && (all || in_player_room(bosses[k].x, bosses[k].y)))
            boss_kinds[k].draw_unseen(bosses[k]);
    animate_player();
}

// The play screen's picture, between begin_frame and present_frame.
static void draw_play_picture(void)
{
    skip_transparent_texels(true);
    glPushMatrix();
    glTranslatef(-(float)ROOM_WIDTH * (float)current_room.x,
                 -(float)ROOM_HEIGHT * (float)current_room.y, 0.0f);
    if (transition_active)
        draw_scrolling_world();
    else
        draw_still_world();
    glPopMatrix();

    if (all_books_owned())
        draw_image(tex_win, 256, 384, 176, 304);
    mark_layer(LAYER_OVERLAY);
    draw_overlay();
    mark_layer(LAYER_MESSAGE);
    if (message_timer > 0.0f)
        draw_text(message_text, MESSAGE_X, MESSAGE_Y, 1.0f, 1.0f, 1.0f, 1.0f);
    mark_layer(LAYER_STATUS);
    draw_health_bar();
    draw_inventory();
    draw_options_mark();
    if (editor_on) {
        draw_editor_palette();
        draw_image(tex_cursor, input.mouse_x, input.mouse_x + CURSOR_SIZE, input.mouse_y,
                   input.mouse_y + CURSOR_SIZE);
    }
    skip_transparent_texels(false);
}

int play_draw(void)
{
    begin_frame();
    draw_play_picture();
    mark_layer(LAYER_DONE);
    present_frame();
    return 0;
}

void draw_play_still(const char *line)
{
    begin_frame();
    // Drawing moves the walking pictures and takes the lightning's numbers
    // from the game's generator: drawn from a copy kept aside, the world
    // after the still is the world before it.
    World kept = world;
    draw_play_picture();
    world = kept;
    draw_rect(0, GAME_WIDTH, 0, GAME_HEIGHT, 0.0f, 0.0f, 0.0f, STILL_DIM);
    // Twice the font's size, in the middle of the room area.
    int width = (int)strlen(line) * STILL_GLYPH;
    glPushMatrix();
    glTranslatef((float)((GAME_WIDTH - width) / 2), (float)((ROOM_HEIGHT - STILL_GLYPH) / 2), 0.0f);
    glScalef(2.0f, 2.0f, 1.0f);
    draw_text(line, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
    present_frame();
}
