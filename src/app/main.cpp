#include <SDL.h>
#include <cstdio>
#include <string>

#include "app/demo.h"
#include "app/desktop.h"
#include "app/folder_lock.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/shell.h"
#include "core/session.h"
#include "core/terminal_text.h"
#include "version.h"

int main(int argc, char *argv[])
{
    // Lines must reach a pipe or file at once, in order with the error lines.
    setvbuf(stdout, NULL, _IOLBF, 0);
    Options options;
    std::string problem;
    switch (parse_options(argc, argv, options, problem)) {
    case OPTIONS_HELP:
        print_help(stdout);
        return 0;
    case OPTIONS_VERSION:
        printf("quarnel %s\n", QUARNEL_VERSION);
        return 0;
    case OPTIONS_ESCAPE:
        printf("%s\n", terminal_safe(options.escape).c_str());
        return 0;
    case OPTIONS_BAD:
        fprintf(stderr, "quarnel: %s\n%s\n", problem.c_str(), USAGE_LINE);
        return 2;
    case OPTIONS_PLAY:
        break;
    }
    if (demo_options(argc, argv) != 0 || demo_check_outputs() < 0)
        return 2;
    prepare_platform();
    // A demo played back writes nothing, so it may run beside a game.
    bool plays_back = demo_mode() == DEMO_PLAY || demo_mode() == DEMO_TIMEDEMO;
    if (!plays_back && lock_play_folder() < 0)
        return 1;
    // Before the demo: a recording keeps the options settings.txt puts in
    // force, and a replay puts its own over them.
    prepare_desktop(options);
    if (demo_begin() < 0)
        return 2;
    if (start_up() < 0) {
        demo_not_recorded("the game did not start");
        return 1;
    }
    start_desktop();
    return run_frames();
}
