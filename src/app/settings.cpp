/*
 * Reads settings.txt into settings and writes it back as text. load_settings sets the defaults
 * first, then parse_settings goes over the file line by line and hands each key and value to
 * apply, which passes keys it does not know on to read_play_option. A refused value puts its field
 * back to the default and the line is added to the complaints, which are printed together at the
 * end. format_settings writes the same key names that the reading side looks up, so a key added on
 * one side needs adding on the other.
 */
#include "app/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/key_numbers.h"
#include "core/file_read.h"
#include "core/safe_write.h"
#include "core/terminal_text.h"
#include "media/view.h"

Settings default_settings(void)
{
    return Settings();
}

static std::string trim(const std::string &text)
{
    // The carriage return is here so that files with Windows line ends read the same.
    const char *space = " \t\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return "";
    // For "  a b \r" first is 2 and the last kept character is at 4, so three characters are
    // taken: "a b".
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Whole numbers only: digits, at most three, nothing else.
static bool read_number(const std::string &value, int low, int high, int &out)
{
    // Three digits at most keep n within 999, so the sum below cannot overflow. Leading zeros
    // pass: "007" is 7.
    if (value.empty() || value.size() > 3)
        return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return false;
    // out is written only once everything has passed; a refused text leaves it as it was.
    out = n;
    return true;
}

static bool read_switch(const std::string &value, bool &out)
{
    static const char *const on[] = {"1", "yes", "on", "true"};
    static const char *const off[] = {"0", "no", "off", "false"};
    // The match is exact, so "Yes" is refused. The comma sets out first and then returns true for
    // "word known", which is why the off words return true as well.
    for (const char *word : on)
        if (value == word)
            return out = true, true;
    for (const char *word : off)
        if (value == word)
            return out = false, true;
    return false;
}

// The names of the play keys in the file, in the order of PlayAction.
static const char *const KEY_NAMES[ACTION_COUNT] = {
    "key_left",   "key_right",  "key_up",     "key_down",   "key_cast",  "key_book1",
    "key_book2", "key_book3", "key_book4", "key_book5", "key_pause",
};

// One or two key numbers apart by spaces, none of them a key the game keeps.
static bool read_keys(const std::string &value, int32_t (&keys)[KEYS_PER_ACTION])
{
    // Read into a local pair, so that keys stays untouched if the second number turns out bad.
    int32_t read[KEYS_PER_ACTION] = {NO_KEY, NO_KEY};
    size_t at = 0;
    for (int i = 0; i < KEYS_PER_ACTION && at < value.size(); i++) {
        size_t end = value.find(' ', at);
        if (end == std::string::npos)
            end = value.size();
        int n = 0;
        if (!read_number(value.substr(at, end - at), 1, KEY_NUMBER_LIMIT - 1, n))
            return false;
        read[i] = key_from_file((uint16_t)n);
        if (reserved_key_use(read[i]) != nullptr)
            return false;
        // Skips any run of spaces. In "275 276" at goes from 0 to 4 and then to npos, which ends
        // the loop; with a third number it stops at that number's first digit instead.
        at = value.find_first_not_of(' ', end);
    }
    // Refuses an empty value, anything left over after the last number allowed, and the same key
    // given twice.
    if (read[0] == NO_KEY || at != std::string::npos || read[0] == read[1])
        return false;
    keys[0] = read[0];
    keys[1] = read[1];
    return true;
}

// A value read, or (when it was not one the key takes) the key's default.
template <typename T> static bool read_or_default(bool read, T &field, const T &fallback)
{
    // The field may hold something other than the default here: a number that was read but is no
    // speed step, or an earlier line's value. "mute = 1" followed by "mute = maybe" ends at the
    // default, not at 1. As field is a reference, it does not matter in which order the caller's
    // arguments are worked out.
    if (!read)
        field = fallback;
    return read;
}

static bool read_play_option(const std::string &key, const std::string &value, PlayOptions &p)
{
    const PlayOptions d;
    if (key == "speed")
        return read_or_default(read_number(value, 0, FULL_SPEED, p.speed) && is_speed_step(p.speed),
                               p.speed, d.speed);
    if (key == "assist_half_health")
        return read_or_default(read_switch(value, p.half_health_continue), p.half_health_continue,
                               d.half_health_continue);
    if (key == "assist_no_harm")
        return read_or_default(read_switch(value, p.no_harm), p.no_harm, d.no_harm);
    for (int a = 0; a < ACTION_COUNT; a++) {
        if (key != KEY_NAMES[a])
            continue;
        if (read_keys(value, p.keys.keys[a]))
            return true;
        // read_keys leaves the pair alone when it fails, so what an earlier line set has to be
        // replaced here.
        memcpy(p.keys.keys[a], d.keys.keys[a], sizeof p.keys.keys[a]);
        return false;
    }
    return false;
}

// Sets key from value; false (and the key back to its default) when the
// value is not one the key takes, or the key is unknown.
static bool apply(const std::string &key, const std::string &value, Settings &s)
{
    const Settings d = default_settings();
    struct PadKey {
        const char *name;
        int PadButtons::*field;
    };
    // Pointers to members let one loop serve all the buttons. A new button needs a row here and a
    // line in format_settings.
    static const PadKey pad_keys[] = {
        {"pad_cast", &PadButtons::cast},
        {"pad_start", &PadButtons::start},
        {"pad_back", &PadButtons::back},
        {"pad_prev_book", &PadButtons::prev_book},
        {"pad_next_book", &PadButtons::next_book},
        {"pad_options", &PadButtons::options},
    };
    if (key == "scale") {
        // Automatic is kept as 0, but a written 0 is refused, since numbers start at 1 below.
        if (value == "auto") {
            s.scale = 0;
            return true;
        }
        return read_or_default(read_number(value, 1, MAX_SCALE, s.scale), s.scale, d.scale);
    }
    if (key == "fullscreen")
        return read_or_default(read_switch(value, s.fullscreen), s.fullscreen, d.fullscreen);
    if (key == "mute")
        return read_or_default(read_switch(value, s.mute), s.mute, d.mute);
    for (const PadKey &k : pad_keys)
        if (key == k.name)
            return read_or_default(read_number(value, 0, MAX_PAD_BUTTON, s.pad.*k.field), s.pad.*k.field,
                                   d.pad.*k.field);
    return read_play_option(key, value, s.play);
}

// The line as it can be shown on one terminal line: cut, then escaped.
static std::string printable(const std::string &line)
{
    const size_t longest = 60;
    if (line.size() <= longest)
        return terminal_safe(line);
    // Cut before escaping, since a cut in the escaped text could fall inside an escape. The result
    // can therefore be longer than the limit.
    return terminal_safe(line.substr(0, longest)) + "...";
}

void parse_settings(const std::string &text, Settings &s, std::vector<std::string> &complaints)
{
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        // After a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        number++;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first equals sign splits the line; later ones belong to the value. A line
        // without one is complained about.
        size_t equals = line.find('=');
        if (equals != std::string::npos &&
            apply(trim(line.substr(0, equals)), trim(line.substr(equals + 1)), s))
            continue;
        complaints.push_back(std::string(SETTINGS_FILE) + ":" + std::to_string(number) +
                             ": cannot read \"" + printable(line) + "\", using the default");
    }
    // Checked only after the last line, because a swap passes through a clash: with left at 276
    // and right at 275, "key_left = 275" gives both the same key until key_right is read. A clash
    // that remains resets all the bindings, not just the two.
    if (!bindings_are_sound(s.play.keys)) {
        complaints.push_back(std::string(SETTINGS_FILE) + ": one key is given to two actions, using the default keys");
        s.play.keys = default_key_bindings();
    }
}

static std::string key_numbers(const int32_t (&keys)[KEYS_PER_ACTION])
{
    std::string text = std::to_string(key_to_file(keys[0]));
    // A single key is written without a second number, as read_keys would refuse a placeholder
    // outside its range.
    if (keys[1] != NO_KEY)
        text += " " + std::to_string(key_to_file(keys[1]));
    return text;
}

std::string format_settings(const Settings &s)
{
    std::string text = "# Quarnel settings: written by the game when you change one in play\n";
    // 0 must go out as "auto", the only spelling of it that apply accepts.
    text += "scale = " + (s.scale > 0 ? std::to_string(s.scale) : std::string("auto")) + "\n";
    text += std::string("fullscreen = ") + (s.fullscreen ? "1" : "0") + "\n";
    text += std::string("mute = ") + (s.mute ? "1" : "0") + "\n";
    text += "pad_cast = " + std::to_string(s.pad.cast) + "\n";
    text += "pad_start = " + std::to_string(s.pad.start) + "\n";
    text += "pad_back = " + std::to_string(s.pad.back) + "\n";
    text += "pad_prev_book = " + std::to_string(s.pad.prev_book) + "\n";
    text += "pad_next_book = " + std::to_string(s.pad.next_book) + "\n";
    text += "pad_options = " + std::to_string(s.pad.options) + "\n";
    text += "speed = " + std::to_string(s.play.speed) + "\n";
    text += std::string("assist_half_health = ") + (s.play.half_health_continue ? "1" : "0") + "\n";
    text += std::string("assist_no_harm = ") + (s.play.no_harm ? "1" : "0") + "\n";
    for (int a = 0; a < ACTION_COUNT; a++)
        text += std::string(KEY_NAMES[a]) + " = " + key_numbers(s.play.keys.keys[a]) + "\n";
    return text;
}

// Larger than any settings file the game writes by far; more is not one.
const size_t MAX_SETTINGS_BYTES = 64 * 1024;

void load_settings(void)
{
    // Set before the file is touched, so each early return below leaves usable settings.
    settings = default_settings();
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(SETTINGS_FILE, MAX_SETTINGS_BYTES, bytes);
    if (failure == ENOENT)
        return;
    if (failure != 0) {
        fprintf(stderr, "%s: %s, using the defaults\n", SETTINGS_FILE,
                read_failure_text(failure, MAX_SETTINGS_BYTES).c_str());
        return;
    }
    std::vector<std::string> complaints;
    parse_settings(std::string(bytes.begin(), bytes.end()), settings, complaints);
    print_complaints(stderr, SETTINGS_FILE, complaints);
}

int save_settings(void)
{
    std::string text = format_settings(settings);
    switch (write_file_safely(SETTINGS_FILE, text.data(), text.size())) {
    case 0:
    case WRITE_KEPT_IN_MEMORY:  // a played demo's game, taken over: nothing failed
        return 0;
    case WRITE_READ_ONLY:
        fprintf(stderr, "%s is read-only; not saved\n", SETTINGS_FILE);
        return -1;
    case WRITE_NOT_A_FILE:
        fprintf(stderr, "%s is not a plain file; not saved\n", SETTINGS_FILE);
        return -1;
    default:
        // The reason comes from errno, so nothing that could change it may come between the write
        // and this line.
        fprintf(stderr, "Failed to save %s: %s\n", SETTINGS_FILE, strerror(errno));
        return -1;
    }
}
