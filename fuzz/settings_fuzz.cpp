// Arbitrary bytes as settings.txt: whatever the text, every setting ends in
// its range, each complaint is one printable line (terminal_safe would not
// change it), and what the game would write back reads again as the same
// settings without a complaint.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "core/terminal_text.h"
#include "media/view.h"

namespace {

[[noreturn]] void finding(const std::string &what)
{
    fprintf(stderr, "settings_fuzz: %s\n", what.c_str());
    abort();
}

void check_ranges(const Settings &s)
{
    if (s.scale < 0 || s.scale > MAX_SCALE)
        finding("scale out of range: " + std::to_string(s.scale));
    const int buttons[] = {s.pad.cast, s.pad.start, s.pad.back, s.pad.prev_book, s.pad.next_book, s.pad.options};
    for (int b : buttons)
        if (b < 0 || b > MAX_PAD_BUTTON)
            finding("pad button out of range: " + std::to_string(b));
    if (!is_speed_step(s.play.speed))
        finding("a game speed the game does not offer: " + std::to_string(s.play.speed));
    if (!bindings_are_sound(s.play.keys))
        finding("a key given to two actions, or an action without a key");
}

// Every setting is in the text the game writes.
bool same(const Settings &a, const Settings &b)
{
    return format_settings(a) == format_settings(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size);
    Settings s = default_settings();
    std::vector<std::string> complaints;
    parse_settings(text, s, complaints);
    check_ranges(s);
    // terminal_safe leaves a printable line as it is, and only that.
    for (const std::string &line : complaints)
        if (terminal_safe(line) != line)
            finding("a complaint that is not one printable line");

    Settings again = default_settings();
    std::vector<std::string> none;
    parse_settings(format_settings(s), again, none);
    if (!none.empty())
        finding("the written settings read back with a complaint: " + none[0]);
    if (!same(s, again))
        finding("the written settings read back differently");
    return 0;
}
