/*
 * Turns the command line into an Options and an OptionsResult, and holds the usage and help texts.
 * parse_options walks the arguments from left to right and stops at the first one that settles the
 * run: help, version, a text to escape, or a mistake, which it words in problem. The walk shares
 * its index with option_value, which moves it on to a value it accepts; missing_value relies on
 * the index being unmoved after a refusal. Demo options are only stepped over here, with their
 * files.
 */
#include "app/options.h"

#include <cstring>

#include "core/terminal_text.h"
#include "media/view.h"

const char *const USAGE_LINE =
    "usage: quarnel [--scale N] [--fullscreen | --windowed] "
    "[--record FILE | --play FILE | --timedemo FILE [--frame-times CSV] [--frame-hashes FILE]] "
    "[--version] [--escape TEXT] [--help]";

// The demo's options, each with its file; app/demo reads them itself.
static const char *const DEMO_OPTIONS[] = {"--record", "--play", "--timedemo", "--frame-times",
                                             "--frame-hashes"};

void print_help(FILE *out)
{
    // This text is itself the format string, so a percent sign added to it has to be doubled.
    fprintf(out,
            "%s\n"
            "Plays Quarnel in the current folder (res/, maps/, objects.bin, settings.txt).\n"
            "\n"
            "  --scale N          show the 640 x 480 picture N times as large, N from 1\n"
            "                     to 8 (default: the largest that fits the desktop)\n"
            "  --fullscreen       play on the whole screen, the picture centred\n"
            "  --windowed         play in a window, whatever settings.txt says\n"
            "  --record FILE      play, and keep every frame's input in FILE\n"
            "  --play FILE        play FILE back; Escape hands the game to you\n"
            "  --timedemo FILE    play FILE back as fast as it goes, print the frame times\n"
            "  --frame-times CSV  with --timedemo, one line per frame into CSV\n"
            "  --frame-hashes FILE\n"
            "                     with --timedemo, the hash of every frame's picture\n"
            "  --version          show the version and quit\n"
            "  --escape TEXT      show TEXT as the game shows a name, control characters\n"
            "                     escaped, and quit (the launcher's lines use it)\n"
            "  --help             show this and quit\n"
            "\n"
            "In play: F9 and F10 make the picture smaller and larger, F11 switches\n"
            "fullscreen, M mutes. These are kept in settings.txt; options given here\n"
            "win over it for this run.\n",
            USAGE_LINE);
}

const char *option_value(int argc, char **argv, int &i)
{
    // The bound is tested before the next argument is looked at. Only a double dash is refused: in
    // "--record -h" the file is named "-h".
    if (i + 1 >= argc || argv[i + 1][0] == '\0' || strncmp(argv[i + 1], "--", 2) == 0)
        return NULL;
    // Moves the caller's index too: with i at 1 this returns argv[2] and leaves i at 2, so the
    // caller's loop goes on at 3.
    return argv[++i];
}

std::string missing_value(const char *option, const char *what, int argc, char **argv, int i)
{
    // For "--scale --windowed" the whole line reads "--scale needs a whole number from 1 to 8, not
    // '--windowed'".
    std::string line = std::string(option) + " needs " + what;
    if (i + 1 >= argc)
        return line;
    std::string next = terminal_safe(argv[i + 1]);
    if (next.empty())
        return line + ", not an empty name";
    return line + ", not '" + next + "'";
}

static bool read_scale(const char *text, int &scale)
{
    // An empty text fails on its first character, before the second is read. Exactly one digit
    // passes, so "12" and "2x" are refused.
    if (text == NULL || text[0] < '1' || text[0] > '9' || text[1] != '\0')
        return false;
    scale = text[0] - '0';
    // scale is already written when this refuses a digit above MAX_SCALE, so it counts only when
    // the result is true.
    return scale <= MAX_SCALE;
}

static bool is_demo_option(const char *arg)
{
    for (const char *option : DEMO_OPTIONS)
        if (strcmp(arg, option) == 0)
            return true;
    return false;
}

OptionsResult parse_options(int argc, char **argv, Options &options, std::string &problem)
{
    // Both start as "not given". A later option overwrites an earlier one: "--fullscreen
    // --windowed" ends at 0.
    options.scale = 0;
    options.fullscreen = -1;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)
            return OPTIONS_HELP;
        if (strcmp(arg, "--version") == 0)
            return OPTIONS_VERSION;
        // Any text at all, even one that looks like an option.
        if (strcmp(arg, "--escape") == 0) {
            // Taken directly, since option_value would refuse an empty text or one starting with
            // "--".
            if (i + 1 < argc) {
                options.escape = argv[i + 1];
                return OPTIONS_ESCAPE;
            }
            problem = "--escape needs a text";
            return OPTIONS_BAD;
        }
        if (strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = 1;
        } else if (strcmp(arg, "--windowed") == 0) {
            options.fullscreen = 0;
        } else if (strcmp(arg, "--scale") == 0 || strncmp(arg, "--scale=", 8) == 0) {
            // "--scale" is seven characters long, so arg[7] is either its end or the equals sign.
            // "--scale=" gives an empty value, not NULL, and is reported as ''.
            const char *value = arg[7] == '=' ? arg + 8 : option_value(argc, argv, i);
            if (!read_scale(value, options.scale)) {
                problem = value ? std::string("--scale wants a whole number from 1 to 8, not '") +
                                      terminal_safe(value) + "'"
                                : missing_value(arg, "a whole number from 1 to 8", argc, argv, i);
                return OPTIONS_BAD;
            }
        } else if (is_demo_option(arg)) {
            // Its file; a missing or empty one is the demo's to report.
            if (option_value(argc, argv, i) == NULL && i + 1 < argc && argv[i + 1][0] == '\0')
                i++;
        } else {
            problem = std::string("unknown option '") + terminal_safe(arg) + "'";
            return OPTIONS_BAD;
        }
    }
    return OPTIONS_PLAY;
}
