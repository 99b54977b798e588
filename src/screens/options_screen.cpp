/*
 * Runs the options screen one key press at a time. options_key_pressed gives the key to a row that
 * waits for a binding, or else moves the selection or changes the chosen row. The outcome it
 * returns tells the caller that play_options was altered, or carries a key code for sound, scale
 * and fullscreen, which are not switched here. The chosen row, the waiting state and the first key
 * of a pair are kept in shared variables between presses; options_draw only reads them, and
 * open_options resets the row and the waiting state.
 */
#include "screens/options_screen.h"

#include <SDL.h>

#include "core/session.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "media/video.h"
#include "media/view.h"

enum RowKind { ROW_KEY, ROW_SPEED, ROW_HALF_HEALTH, ROW_NO_HARM, ROW_SOUND, ROW_SCALE, ROW_FULLSCREEN, ROW_DEFAULTS, ROW_BACK };

struct OptionRow {
    const char *label;
    RowKind kind;
    PlayAction action;  // of a key row
};

// options_row is an index into this table, and the order here is the order on the screen.
static const OptionRow ROWS[] = {
    {"walk left", ROW_KEY, ACTION_LEFT},
    {"walk right", ROW_KEY, ACTION_RIGHT},
    {"walk up", ROW_KEY, ACTION_UP},
    {"walk down", ROW_KEY, ACTION_DOWN},
    {"cast", ROW_KEY, ACTION_CAST},
    {"book 1", ROW_KEY, ACTION_BOOK_1},
    {"book 2", ROW_KEY, ACTION_BOOK_2},
    {"book 3", ROW_KEY, ACTION_BOOK_3},
    {"book 4", ROW_KEY, ACTION_BOOK_4},
    {"book 5", ROW_KEY, ACTION_BOOK_5},
    {"pause", ROW_KEY, ACTION_PAUSE},
    {"game speed", ROW_SPEED, ACTION_NONE},
    {"continue with at least half health", ROW_HALF_HEALTH, ACTION_NONE},
    {"no harm", ROW_NO_HARM, ACTION_NONE},
    {"sound", ROW_SOUND, ACTION_NONE},
    {"scale", ROW_SCALE, ACTION_NONE},
    {"fullscreen", ROW_FULLSCREEN, ACTION_NONE},
    {"defaults", ROW_DEFAULTS, ACTION_NONE},
    {"back", ROW_BACK, ACTION_NONE},
};
const int ROW_COUNT = (int)(sizeof ROWS / sizeof ROWS[0]);

// Waiting for a key: none, the first of a key row, or its second.
enum Waiting { NOT_WAITING, FIRST_KEY, SECOND_KEY };

// The first field is true when play_options was altered, the second is a key code handed to the
// caller, 0 for none. Moving the selection or starting to wait for a key also counts as NOTHING.
const OptionsOutcome NOTHING = {false, 0};
const OptionsOutcome CHANGED = {true, 0};

// Only names made of small letters, digits and spaces are shown as they are. SDL calls key 91 "[",
// so its label becomes "key 91"; a key without a name gets its number the same way.
std::string key_label(int32_t key)
{
    const char *name = SDL_GetKeyName((SDLKey)key);
    std::string label = name != NULL ? name : "";
    for (char c : label)
        if (!(c == ' ' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            label.clear();
    return label.empty() || label == "unknown key" ? "key " + std::to_string(key) : label;
}

void open_options(void)
{
    screen_mode = MODE_OPTIONS;
    options_row = 0;
    options_waiting = NOT_WAITING;
    options_line.clear();
}

// The mode is tested as well, so a wait left standing when the screen changes does not count.
bool options_wait_for_key(void)
{
    return screen_mode == MODE_OPTIONS && options_waiting != NOT_WAITING;
}

// A key's place in the rows: the walking key bound to it, else the arrow.
static PlayAction direction_of(int32_t key)
{
    // A binding hides the arrow's own meaning: with the up arrow bound to cast this gives
    // ACTION_CAST, and the press moves nothing.
    PlayAction bound = action_of_key(play_options.keys, key);
    if (bound != ACTION_NONE)
        return bound;
    switch (key) {
    case SDLK_LEFT: return ACTION_LEFT;
    case SDLK_RIGHT: return ACTION_RIGHT;
    case SDLK_UP: return ACTION_UP;
    case SDLK_DOWN: return ACTION_DOWN;
    default: return ACTION_NONE;
    }
}

// The next game speed in the direction step (+1 slower, -1 faster), the
// ends wrapping round.
static void step_speed(int step)
{
    const int n = (int)(sizeof SPEED_STEPS / sizeof SPEED_STEPS[0]);
    int at = 0;
    // A speed that is not in the table leaves at equal to n, which the remainder below treats like
    // the first entry.
    while (at < n && SPEED_STEPS[at] != play_options.speed)
        at++;
    // The added n keeps the index from going negative: if n were 4, a step of -1 from 0 would give
    // -1, then 3.
    play_options.speed = SPEED_STEPS[((at + step) % n + n) % n];
}

// A key offered for action: refused with a line when the game keeps it or
// another action has it.
static bool refuse(int32_t key, PlayAction action)
{
    if (const char *use = reserved_key_use(key)) {
        options_line = key_label(key) + " is in use for " + use;
        return true;
    }
    PlayAction holder = action_of_key(play_options.keys, key);
    // The action's own keys are accepted again, so a player can keep one of them and change only
    // the other.
    if (holder == ACTION_NONE || holder == action)
        return false;
    for (const OptionRow &row : ROWS)
        if (row.kind == ROW_KEY && row.action == holder)
            options_line = key_label(key) + " is in use for " + row.label;
    return true;
}

// Both keys are replaced together, and only once the second answer is in. The same key pressed
// twice binds a single key.
static void bind(PlayAction action, int32_t first, int32_t second)
{
    play_options.keys.keys[action][0] = first;
    play_options.keys.keys[action][1] = second == first ? NO_KEY : second;
    options_waiting = NOT_WAITING;
    options_line.clear();
}

static OptionsOutcome take_key(int32_t key)
{
    const OptionRow &row = ROWS[options_row];
    // Escape is tested before anything else, so it can always end the wait. The old keys are still
    // in place, as the first new one is held only in options_first_key.
    if (key == SDLK_ESCAPE) {
        options_waiting = NOT_WAITING;
        options_line = "keys kept";
        return NOTHING;
    }
    // Return means "no second key" at the second prompt only, and must be caught before refuse
    // sees it.
    if (options_waiting == SECOND_KEY && key == SDLK_RETURN) {
        bind(row.action, options_first_key, NO_KEY);
        return CHANGED;
    }
    // A refusal leaves options_waiting as it was, so the same prompt takes another key.
    if (refuse(key, row.action))
        return NOTHING;
    if (options_waiting == FIRST_KEY) {
        options_first_key = key;
        options_waiting = SECOND_KEY;
        options_line = "press a second key or return";
        return NOTHING;
    }
    bind(row.action, options_first_key, key);
    return CHANGED;
}

// Left (-1), right (+1) or Return (0) on the chosen row.
static OptionsOutcome change_row(int step)
{
    const OptionRow &row = ROWS[options_row];
    switch (row.kind) {
    case ROW_KEY:
        if (step != 0)
            return NOTHING;
        options_waiting = FIRST_KEY;
        options_line = std::string("press a key for ") + row.label;
        return NOTHING;
    // Return steps the speed the same way as right.
    case ROW_SPEED: step_speed(step < 0 ? -1 : 1); return CHANGED;
    case ROW_HALF_HEALTH: play_options.half_health_continue = !play_options.half_health_continue; return CHANGED;
    case ROW_NO_HARM: play_options.no_harm = !play_options.no_harm; return CHANGED;
    // Sound, scale and fullscreen are handed back as key codes with false, since nothing in
    // play_options has changed. On the scale row Return counts as right.
    case ROW_SOUND: return {false, SDLK_m};
    case ROW_SCALE: return {false, step < 0 ? SDLK_F9 : SDLK_F10};
    case ROW_FULLSCREEN: return {false, SDLK_F11};
    case ROW_DEFAULTS:
        if (step != 0)
            return NOTHING;
        // Only the keys go back; speed, half health and no harm keep their values.
        play_options.keys = default_key_bindings();
        options_line = "the keys are the defaults again";
        return CHANGED;
    case ROW_BACK:
        if (step == 0)
            screen_mode = MODE_MENU;
        return NOTHING;
    }
    return NOTHING;
}

OptionsOutcome options_key_pressed(int32_t key)
{
    // A waiting row comes first: otherwise Escape would leave the screen instead of the prompt,
    // and a walking key would move the selection instead of being offered for the binding.
    if (options_waiting != NOT_WAITING)
        return take_key(key);
    if (key == SDLK_ESCAPE) {
        screen_mode = MODE_MENU;
        return NOTHING;
    }
    if (key == SDLK_RETURN)
        return change_row(0);
    switch (direction_of(key)) {
    // Adding ROW_COUNT - 1 steps back without a negative remainder: with 19 rows, row 0 goes to
    // 18.
    case ACTION_UP: options_row = (options_row + ROW_COUNT - 1) % ROW_COUNT; break;
    case ACTION_DOWN: options_row = (options_row + 1) % ROW_COUNT; break;
    case ACTION_LEFT: return change_row(-1);
    case ACTION_RIGHT: return change_row(1);
    default: break;
    }
    // Moves and keys without a use here clear the old message. The change_row cases have returned
    // already, so the prompts they set stay.
    options_line.clear();
    return NOTHING;
}

static std::string on_off(bool on)
{
    return on ? "on" : "off";
}

static std::string row_value(const OptionRow &row)
{
    switch (row.kind) {
    case ROW_KEY: {
        const int32_t *keys = play_options.keys.keys[row.action];
        return keys[1] == NO_KEY ? key_label(keys[0]) : key_label(keys[0]) + " or " + key_label(keys[1]);
    }
    case ROW_SPEED: return std::to_string(play_options.speed) + " percent";
    case ROW_HALF_HEALTH: return on_off(play_options.half_health_continue);
    case ROW_NO_HARM: return on_off(play_options.no_harm);
    case ROW_SOUND: return on_off(!sound_muted);
    case ROW_SCALE: return std::to_string(view.scale);
    case ROW_FULLSCREEN: return on_off(fullscreen);
    default: return "";
    }
}

const int TITLE_X = 288;
const int TITLE_Y = 12;
const int LABEL_X = 64;
const int VALUE_X = 384;
const int FIRST_ROW_Y = 40;
// The 19 rows run from 40 to 400 and the last bar ends at 413, above the message at 432. One more
// row, at 420, would have its bar reach 433.
const int ROW_PITCH = 20;
const int LINE_Y = 432;
const int HINT_Y = 456;

int options_draw(void)
{
    begin_frame();
    draw_image(tex_main, 0, GAME_WIDTH, 0, GAME_HEIGHT);
    draw_rect(0, GAME_WIDTH, 0, GAME_HEIGHT, 0.0f, 0.0f, 0.0f, 0.9f);
    draw_text("options", TITLE_X, TITLE_Y, 1.0f, 0.85f, 0.3f, 1.0f);
    for (int i = 0; i < ROW_COUNT; i++) {
        int y = FIRST_ROW_Y + ROW_PITCH * i;
        // The bar is 18 high against a pitch of 20, so it stays off the neighbouring rows.
        if (i == options_row)
            draw_rect(LABEL_X - 8, GAME_WIDTH - LABEL_X + 8, y - 5, y + 13, 0.0f, 0.7f, 0.0f, 0.5f);
        draw_text(ROWS[i].label, LABEL_X, y, 1.0f, 1.0f, 1.0f, 1.0f);
        // The prompt hides the row's old keys during both waits; options_line says which of the
        // two is asked for.
        bool waiting = i == options_row && options_waiting != NOT_WAITING;
        std::string value = waiting ? "press a key" : row_value(ROWS[i]);
        draw_text(value.c_str(), VALUE_X, y, 1.0f, 0.85f, 0.3f, 1.0f);
    }
    draw_text(options_line.c_str(), LABEL_X, LINE_Y, 1.0f, 1.0f, 1.0f, 1.0f);
    draw_text("up down choose  left right or return change  escape back", 24, HINT_Y, 0.7f, 0.7f, 0.7f,
              1.0f);
    present_frame();
    return 0;
}
