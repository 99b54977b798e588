// What outlives a game: which screen runs and whether the loop goes on, the
// keys held, the title menu, the options screen, the beat after a death,
// the looping flame sound, the settings and the game speed's share of a
// frame. One value with one instance; a fresh start-up is Session(). The
// game's names for its parts are references bound once to its members, as
// for the world.
#pragma once
#include <cstdint>
#include <string>

#include "core/input_state.h"
#include "core/screen_mode.h"
#include "core/settings_record.h"

struct Session {
    bool running = true;
    int32_t screen_mode = MODE_MENU;
    InputState input = {};
    // The title menu's ring of books.
    float menu_angle = 0.0f;
    float menu_target = 0.0f;
    int32_t menu_selection = 0;
    bool menu_left_latch = false;
    bool menu_right_latch = false;
    // Frames the question before a new game over a save still stands (0:
    // none), and whether Return was let go since it was asked.
    int32_t menu_question_frames = 0;
    bool menu_question_armed = false;
    // Frames of the beat after a death still to show.
    int32_t fallen_frames = 0;
    // The options screen: the row chosen, whether it waits for a key (and
    // the first key taken), and the line under the rows.
    int32_t options_row = 0;
    int32_t options_waiting = 0;
    int32_t options_first_key = 0;
    std::string options_line;
    // The mixer channel of the looping flame sound, -1 while it is silent.
    int flame_channel = -1;
    // What settings.txt holds, kept so that a change writes back the file's
    // values and not this run's options.
    Settings settings;
    // The share of a frame the world has still to advance at a game speed
    // below full (world_advances).
    int32_t speed_credit = 0;
};

extern Session session;

inline constexpr bool &running = session.running;
inline constexpr int32_t &screen_mode = session.screen_mode;
inline constexpr InputState &input = session.input;
inline constexpr float &menu_angle = session.menu_angle;
inline constexpr float &menu_target = session.menu_target;
inline constexpr int32_t &menu_selection = session.menu_selection;
inline constexpr bool &menu_left_latch = session.menu_left_latch;
inline constexpr bool &menu_right_latch = session.menu_right_latch;
inline constexpr int32_t &menu_question_frames = session.menu_question_frames;
inline constexpr bool &menu_question_armed = session.menu_question_armed;
inline constexpr int32_t &fallen_frames = session.fallen_frames;
inline constexpr int32_t &options_row = session.options_row;
inline constexpr int32_t &options_waiting = session.options_waiting;
inline constexpr int32_t &options_first_key = session.options_first_key;
inline constexpr std::string &options_line = session.options_line;
inline constexpr int &flame_channel = session.flame_channel;
inline constexpr Settings &settings = session.settings;
inline constexpr PlayOptions &play_options = session.settings.play;
inline constexpr int32_t &speed_credit = session.speed_credit;
