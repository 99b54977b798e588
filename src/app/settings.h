// The player's settings, kept in settings.txt in the folder the game plays
// in, one "key = value" a line:
//   scale = auto        window scale, 1 to 8, or auto (largest that fits)
//   fullscreen = 0      1 plays on the whole screen
//   mute = 0            1 silences every sound
//   pad_cast = 0        gamepad buttons (numbers as SDL counts them)
//   pad_start = 7
//   pad_back = 6
//   pad_prev_book = 4
//   pad_next_book = 5
//   pad_options = 3     the options screen, from the title
//   speed = 100         the share of frames the world advances on: 100, 90,
//                       80, 70, 60 or 50
//   assist_half_health = 0   1: a continue raises health to a half
//   assist_no_harm = 0       1: the player takes no harm
//   key_left = 276      the play keys, one or two key numbers each (SDL
//   key_right = 275     1.2's desktop numbers): key_up, key_down, key_cast,
//                       key_book1 to key_book5, key_pause; no key twice
// Blank lines and lines starting with # are skipped.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"

const char *const SETTINGS_FILE = "settings.txt";
const int MAX_PAD_BUTTON = 63;

Settings default_settings(void);

// Reads the lines of text over s. Each line that cannot be read leaves its
// key at the default and adds one line (no newline) to complaints.
void parse_settings(const std::string &text, Settings &s, std::vector<std::string> &complaints);
std::string format_settings(const Settings &s);

// Reads settings.txt into settings, naming every bad line on stderr. No file
// is no complaint: the defaults then hold. The file is never written here.
void load_settings(void);
// Writes settings to settings.txt as the saves are written (temporary file,
// fsync, rename); 0, or -1 after one line on stderr.
int save_settings(void);
