#include "app/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    const char *space = " \t\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Whole numbers only: digits, at most three, nothing else.
static bool read_number(const std::string &value, int low, int high, int &out)
{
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
    out = n;
    return true;
}

static bool read_switch(const std::string &value, bool &out)
{
    static const char *const on[] = {"1", "yes", "on", "true"};
    static const char *const off[] = {"0", "no", "off", "false"};
    for (const char *word : on)
        if (value == word)
            return out = true, true;
    for (const char *word : off)
        if (value == word)
            return out = false, true;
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
    static const PadKey pad_keys[] = {
        {"pad_cast", &PadButtons::cast},
        {"pad_start", &PadButtons::start},
        {"pad_back", &PadButtons::back},
        {"pad_prev_book", &PadButtons::prev_book},
        {"pad_next_book", &PadButtons::next_book},
    };
    if (key == "scale") {
        if (value == "auto") {
            s.scale = 0;
            return true;
        }
        if (read_number(value, 1, MAX_SCALE, s.scale))
            return true;
        s.scale = d.scale;
        return false;
    }
    if (key == "fullscreen") {
        if (read_switch(value, s.fullscreen))
            return true;
        s.fullscreen = d.fullscreen;
        return false;
    }
    if (key == "mute") {
        if (read_switch(value, s.mute))
            return true;
        s.mute = d.mute;
        return false;
    }
    for (const PadKey &k : pad_keys) {
        if (key != k.name)
            continue;
        if (read_number(value, 0, MAX_PAD_BUTTON, s.pad.*k.field))
            return true;
        s.pad.*k.field = d.pad.*k.field;
        return false;
    }
    return false;
}

// The line as it can be shown on one terminal line: cut, then escaped.
static std::string printable(const std::string &line)
{
    const size_t longest = 60;
    if (line.size() <= longest)
        return terminal_safe(line);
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
        start = end + 1;
        number++;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        size_t equals = line.find('=');
        if (equals != std::string::npos &&
            apply(trim(line.substr(0, equals)), trim(line.substr(equals + 1)), s))
            continue;
        complaints.push_back(std::string(SETTINGS_FILE) + ":" + std::to_string(number) +
                             ": cannot read \"" + printable(line) + "\", using the default");
    }
}

std::string format_settings(const Settings &s)
{
    std::string text = "# Quarnel settings: written by the game when you change one in play\n";
    text += "scale = " + (s.scale > 0 ? std::to_string(s.scale) : std::string("auto")) + "\n";
    text += std::string("fullscreen = ") + (s.fullscreen ? "1" : "0") + "\n";
    text += std::string("mute = ") + (s.mute ? "1" : "0") + "\n";
    text += "pad_cast = " + std::to_string(s.pad.cast) + "\n";
    text += "pad_start = " + std::to_string(s.pad.start) + "\n";
    text += "pad_back = " + std::to_string(s.pad.back) + "\n";
    text += "pad_prev_book = " + std::to_string(s.pad.prev_book) + "\n";
    text += "pad_next_book = " + std::to_string(s.pad.next_book) + "\n";
    return text;
}

// Larger than any settings file the game writes by far; more is not one.
const size_t MAX_SETTINGS_BYTES = 64 * 1024;

void load_settings(void)
{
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
        fprintf(stderr, "Failed to save %s: %s\n", SETTINGS_FILE, strerror(errno));
        return -1;
    }
}
