#include "screens/menu.h"

#include <SDL.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "core/session.h"
#include "core/world.h"
#include "game/start_game.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "media/view.h"
#include "objects/save_file.h"
#include "screens/warm_up.h"

enum MenuEntryIndex {
    ENTRY_START_GAME = 0,
    ENTRY_INSTRUCTIONS = 1,
    ENTRY_QUIT = 2,
    ENTRY_NEW_GAME = 3,
    ENTRY_COUNT = 4,
};

const float QUARTER_TURN = 1.5707964f;
// The ring turns at most this many radians a frame: 16 frames a quarter.
const float MENU_TURN_STEP = 0.1f;
const float MENU_REST_EPSILON = 0.00001f;
const float RING_RADIUS = 78.0f;
const float RING_CENTRE_X = 320.0f;
const float RING_CENTRE_Y = 328.0f;
const float ICON_HALF = 16.0f;
const int ICON_SIZE = 32;
const int LABEL_RISE = 12;

struct MenuEntry {
    const char *label;
    int label_offset;  // moves the label left so that it sits over its icon
    float angle;       // place on the ring relative to the top
};

static const MenuEntry MENU_ENTRIES[ENTRY_COUNT] = {
    {"start game", 23, 0.0f},
    {"instructions", 32, 1.5707964f},
    {"quit", 2, 3.1415927f},
    {"new game", 17, 4.712389f},
};

// Four seconds to answer.
const int32_t NEW_GAME_QUESTION_FRAMES = 240;
// The question, in the ring's middle, clear of the icons and their labels.
struct QuestionLine {
    const char *text;
    int x, y;
};
static const QuestionLine QUESTION_LINES[] = {
    {"return again", 272, 320},
    {"for a new game", 264, 332},
};

static void turn_ring(void)
{
    float d = std::fabs(menu_angle - menu_target);
    if (d < MENU_REST_EPSILON) {
        // Left wins when both arrows are held.
        if (input.key_left && !menu_left_latch) {
            menu_target = menu_angle + QUARTER_TURN;
            menu_selection = (menu_selection + 3) % ENTRY_COUNT;
            menu_left_latch = true;
            play_sound(snd_menu_blip);
        } else if (input.key_right && !menu_right_latch) {
            menu_target = menu_angle - QUARTER_TURN;
            menu_selection = (menu_selection + 1) % ENTRY_COUNT;
            menu_right_latch = true;
            play_sound(snd_menu_blip);
        }
        return;
    }
    float step = std::fabs(menu_target - menu_angle);
    if (step > MENU_TURN_STEP)
        step = MENU_TURN_STEP;
    if (menu_target < menu_angle)
        menu_angle = menu_angle - step;
    else
        menu_angle = menu_angle + step;
}

// A new game's first save replaces the saved one: over a save, Return on
// "new game" asks first, and only a second press while the question stands
// starts it. Any other key answers no (app/events), so does the time.
static bool new_game_confirmed(void)
{
    if (menu_question_frames > 0) {
        if (!menu_question_armed)
            return false;
        cancel_new_game_question();
        return true;
    }
    if (!save_exists())
        return true;
    menu_question_frames = NEW_GAME_QUESTION_FRAMES;
    menu_question_armed = false;
    return false;
}

void cancel_new_game_question(void)
{
    menu_question_frames = 0;
    menu_question_armed = false;
}

static void count_down_question(void)
{
    if (menu_question_frames == 0)
        return;
    // The press that asked is still held until Return is let go.
    if (!input.key_enter)
        menu_question_armed = true;
    if (--menu_question_frames == 0)
        cancel_new_game_question();
}

static int act_on_selection(void)
{
    switch (menu_selection) {
    case ENTRY_START_GAME:
        if (start_saved_game() < 0)
            return -1;
        screen_mode = MODE_PLAY;
        break;
    case ENTRY_INSTRUCTIONS:
        screen_mode = MODE_INSTRUCTIONS;
        break;
    case ENTRY_QUIT:
        running = false;
        break;
    case ENTRY_NEW_GAME:
        // The ring stays on "new game" while the question stands.
        if (!new_game_confirmed())
            return 0;
        if (start_new_game() < 0)
            return -1;
        screen_mode = MODE_PLAY;
        break;
    default:
        break;
    }
    menu_angle = 0.0f;
    menu_selection = 0;
    menu_target = 0.0f;
    return 0;
}

int menu_update(void)
{
    count_down_question();
    turn_ring();
    // Each press turns the ring once, however long the arrow is held.
    if (!input.key_right)
        menu_right_latch = false;
    if (!input.key_left)
        menu_left_latch = false;
    // Return is not consumed: held, it acts again on every frame in the menu.
    if (input.key_enter && act_on_selection() < 0)
        return -1;
    if (input.key_escape)
        running = false;
    return 0;
}

int menu_draw(void)
{
    begin_frame();
    warm_up_next_kind();
    draw_image(tex_main, 0, GAME_WIDTH, 0, GAME_HEIGHT);
    for (int k = 0; k < ENTRY_COUNT; k++) {
        const MenuEntry &entry = MENU_ENTRIES[k];
        float a = menu_angle + entry.angle;
        float x = RING_RADIUS * std::sin(a) + RING_CENTRE_X - ICON_HALF;
        float y = RING_CENTRE_Y - RING_RADIUS * std::cos(a) - ICON_HALF;
        draw_image(tex_book, float_to_int(x), float_to_int(x + (float)ICON_SIZE), float_to_int(y),
                   float_to_int(y + (float)ICON_SIZE));
        draw_text(entry.label, float_to_int(x - (float)entry.label_offset),
                  float_to_int(y - (float)LABEL_RISE), 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (menu_question_frames > 0)
        for (const QuestionLine &line : QUESTION_LINES)
            draw_text(line.text, line.x, line.y, 0.0f, 0.0f, 0.0f, 1.0f);
    present_frame();
    return 0;
}
