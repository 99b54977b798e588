// settings.txt, the command line, and where the picture lands in a window of
// any size.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings.h"
#include "media/video.h"
#include "media/view.h"
#include "sim_fixture.h"

namespace {

TEST(Settings, AGoodFileSetsEveryKeyAndFormatsBackTheSame)
{
    // The text mixes what a hand-edited file may hold: a comment, an empty line, spaces, tabs, a
    // carriage return and no newline at the end. 63 and 0 are the ends of the range for pad
    // buttons; the next test shows 64 refused.
    const std::string text =
        "# mine\n"
        "\n"
        "scale = 3\n"
        "  fullscreen=yes  \r\n"
        "mute\t=\t1\n"
        "pad_cast = 1\n"
        "pad_start = 9\n"
        "pad_back = 8\n"
        "pad_prev_book = 63\n"
        "pad_next_book = 0";  // no newline at the end
    Settings s = default_settings();
    std::vector<std::string> complaints;
    parse_settings(text, s, complaints);
    EXPECT_EQ(complaints, std::vector<std::string>{});
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.mute);
    EXPECT_EQ(s.pad.cast, 1);
    EXPECT_EQ(s.pad.start, 9);
    EXPECT_EQ(s.pad.back, 8);
    EXPECT_EQ(s.pad.prev_book, 63);
    EXPECT_EQ(s.pad.next_book, 0);

    Settings again = default_settings();
    parse_settings(format_settings(s), again, complaints);
    EXPECT_EQ(complaints, std::vector<std::string>{});
    EXPECT_EQ(format_settings(again), format_settings(s));
    // In the struct 0 stands for a scale chosen by the game. It is written as auto because the
    // line "scale = 0" is refused, as the next test shows.
    s.scale = 0;
    EXPECT_NE(format_settings(s).find("\nscale = auto\n"), std::string::npos);
}

TEST(Settings, EachBadLineIsNamedAndLeavesItsKeyAtTheDefault)
{
    const Settings d = default_settings();
    // At most one of the three pointers is set: it names the field the bad line was meant for, and
    // the loop compares that field with its default. Rows with none, such as the unknown key, just
    // have to be complained about.
    struct Case {
        std::string line;
        bool Settings::*flag;  // or the scale, or a pad button, below
        int Settings::*number;
        int PadButtons::*button;
    } cases[] = {
        {"scale = 0", nullptr, &Settings::scale, nullptr},
        {"scale = 9", nullptr, &Settings::scale, nullptr},
        {"scale = 2x", nullptr, &Settings::scale, nullptr},
        {"scale = -1", nullptr, &Settings::scale, nullptr},
        {"scale = 0002", nullptr, &Settings::scale, nullptr},
        {"scale =", nullptr, &Settings::scale, nullptr},
        {"fullscreen = 2", &Settings::fullscreen, nullptr, nullptr},
        {"fullscreen = YES", &Settings::fullscreen, nullptr, nullptr},
        {"mute = maybe", &Settings::mute, nullptr, nullptr},
        {"pad_cast = 64", nullptr, nullptr, &PadButtons::cast},
        {"pad_start = a", nullptr, nullptr, &PadButtons::start},
        {"pad_next_book = 4 5", nullptr, nullptr, &PadButtons::next_book},
        {"scale 2", nullptr, nullptr, nullptr},    // no =
        {"volume = 3", nullptr, nullptr, nullptr},  // no such key
        {"= 1", nullptr, nullptr, nullptr},
        {std::string("mute = \x01\xff", 9), &Settings::mute, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // A good value on the line before: the bad line takes the key back
        // to its default, and the good lines around it still count.
        Settings s = default_settings();
        std::vector<std::string> complaints;
        parse_settings("scale = 4\nfullscreen = 1\nmute = 1\npad_cast = 3\npad_start = 3\n"
                       "pad_next_book = 3\n" + c.line + "\npad_back = 2\n",
                       s, complaints);
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0].rfind("settings.txt:7: cannot read \"", 0), 0u) << complaints[0];
        EXPECT_EQ(complaints[0].find('\n'), std::string::npos);
        // The row with the bytes \x01 and \xff needs this: the complaint must show them in
        // printable form. Where char is signed, \xff is negative and fails ch >= 32.
        for (char ch : complaints[0])
            EXPECT_TRUE(ch >= 32 && ch < 127) << "unprintable byte in " << complaints[0];
        EXPECT_EQ(s.pad.back, 2);
        if (c.flag) {
            EXPECT_EQ(s.*c.flag, d.*c.flag);
        }
        if (c.number) {
            EXPECT_EQ(s.*c.number, d.*c.number);
        }
        if (c.button) {
            EXPECT_EQ(s.pad.*c.button, d.pad.*c.button);
        }
    }
}

class SettingsFile : public SimFileTest {};

TEST_F(SettingsFile, DamagedFileIsReportedAndLeftAsItIs)
{
    // The length comes from sizeof because the NUL in the text would end a C string there; the 1
    // taken off is the literal's own terminator. The g after \x01 ends the hex escape, where a
    // letter from a to f would be read as part of it.
    const char bytes[] = "scale = 2\nfullscreen: 1\n\x00\x01garbage\nmute = 1\n";
    const std::string damaged(bytes, sizeof bytes - 1);
    write_file("settings.txt", damaged);
    testing::internal::CaptureStderr();
    load_settings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "settings.txt:2: cannot read \"fullscreen: 1\", using the default\n"
              "settings.txt:3: cannot read \"\\x00\\x01garbage\", using the default\n");
    EXPECT_EQ(settings.scale, 2);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.mute);
    EXPECT_EQ(read_file("settings.txt"), damaged);
}

TEST_F(SettingsFile, AFileOfBadLinesGivesFiveComplaintsAndACount)
{
    // Two bytes a line up to 60000 give 30000 lines. Five are named and the other 29995 are
    // counted in one more line, which makes the 6 newlines expected below.
    std::string lines;
    while (lines.size() < 60000)
        lines += "?\n";
    write_file("settings.txt", lines);
    testing::internal::CaptureStderr();
    load_settings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), "settings.txt:1: cannot read \"?\", using the default\n");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 6) << err;
    EXPECT_NE(err.find("settings.txt: \u2026 and 29995 more\n"), std::string::npos) << err;
}

// A settings file the game may not replace is left as it is, with the
// reason; a pipe or a folder there is never replaced or waited on.
TEST_F(SettingsFile, ASaveThatCannotBeMadeSaysWhyAndLeavesTheFile)
{
    struct Case {
        const char *what;
        std::function<void()> make;
        const char *line;
    } cases[] = {
        {"read-only", [] { write_file("settings.txt", "mute = 1\n"), chmod("settings.txt", 0444); },
         "settings.txt is read-only; not saved\n"},
        {"mode 000", [] { write_file("settings.txt", "mute = 1\n"), chmod("settings.txt", 0); },
         "settings.txt is read-only; not saved\n"},
        {"a named pipe", [] { mkfifo("settings.txt", 0644); }, "settings.txt is not a plain file; not saved\n"},
        {"a folder", [] { mkdir("settings.txt", 0755); }, "settings.txt is not a plain file; not saved\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        struct stat before;
        // lstat looks at the entry itself without opening it, so it works the same for the pipe
        // and the folder.
        ASSERT_EQ(lstat("settings.txt", &before), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(save_settings(), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        struct stat after;
        ASSERT_EQ(lstat("settings.txt", &after), 0);
        // Replacing the file by renaming a temporary one over it would bring a new inode, so the
        // same number shows that the entry was not swapped.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(file_exists("settings.txt.tmp"));
        chmod("settings.txt", 0644);
        // The next case makes its own settings.txt, and mkfifo and mkdir fail where the name
        // exists, so the place is cleared. rm -rf takes the file, the pipe and the folder alike.
        ASSERT_EQ(system("rm -rf settings.txt"), 0);
    }

    // A folder the player may not write in: the system's reason.
    std::string why;
    // Root may write in a folder whatever its mode, so this part needs a run without those rights.
    // The function returns 1 when the save failed as it should and 0 when it went through; a
    // negative result means no such run was possible, and the rest is skipped. The folder's mode
    // is set back before returning.
    int result = run_unprivileged(
        [] {
            chmod(".", 0555);
            int saved = save_settings();
            chmod(".", 0755);
            return saved == -1 ? 1 : 0;
        },
        dir.path() + "/child.err", &why);
    if (result < 0)
        GTEST_SKIP() << "no unprivileged run: " << why;
    EXPECT_EQ(result, 1) << "saved in a folder it may not write";
    EXPECT_EQ(read_file(dir.path() + "/child.err"), "Failed to save settings.txt: Permission denied\n");
}

TEST_F(SettingsFile, NoFileIsNoComplaintAndSavingWritesTheWholeFile)
{
    // Set first to show that loading with no file puts the default back rather than keeping what
    // was in memory.
    settings.mute = true;
    testing::internal::CaptureStderr();
    load_settings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(settings.mute);
    EXPECT_FALSE(file_exists("settings.txt"));

    settings.scale = 5;
    ASSERT_EQ(save_settings(), 0);
    EXPECT_EQ(read_file("settings.txt"), format_settings(settings));
    // Loading starts from the defaults, so a scale of 5 after it has come from the file.
    load_settings();
    EXPECT_EQ(settings.scale, 5);
}

TEST(Options, CommandLines)
{
    // A scale of 0 and a fullscreen of -1 mean the option was not given; --windowed gives 0.
    // Reading stops at --version, so the misspelt --sacle after it does no harm, while elsewhere
    // it is refused. --escape needs a word after it and takes that word as it stands, even
    // --scale.
    struct Case {
        std::vector<const char *> args;
        OptionsResult result;
        int scale, fullscreen;
    } cases[] = {
        {{}, OPTIONS_PLAY, 0, -1},
        {{"--scale", "2"}, OPTIONS_PLAY, 2, -1},
        {{"--scale=8", "--fullscreen"}, OPTIONS_PLAY, 8, 1},
        {{"--fullscreen", "--windowed"}, OPTIONS_PLAY, 0, 0},  // the last one wins
        {{"--scale", "1", "--scale", "3"}, OPTIONS_PLAY, 3, -1},
        {{"--help"}, OPTIONS_HELP, 0, -1},
        {{"--scale", "2", "-h"}, OPTIONS_HELP, 2, -1},
        {{"--version"}, OPTIONS_VERSION, 0, -1},
        {{"--fullscreen", "--version", "--sacle"}, OPTIONS_VERSION, 0, 1},
        {{"--scale"}, OPTIONS_BAD, 0, -1},
        {{"--scale", "0"}, OPTIONS_BAD, 0, -1},
        {{"--scale", "9"}, OPTIONS_BAD, 0, -1},
        {{"--scale", "12"}, OPTIONS_BAD, 0, -1},
        {{"--scale=", "2"}, OPTIONS_BAD, 0, -1},
        {{"--fullscreen", "--sacle", "2"}, OPTIONS_BAD, 0, 1},
        {{"--scale", "--fullscreen"}, OPTIONS_BAD, 0, -1},
        // A demo option's missing file is the demo's to report: the option
        // after it is still read as one.
        {{"--record", "--scale", "2"}, OPTIONS_PLAY, 2, -1},
        {{"--play", "--fullscreen"}, OPTIONS_PLAY, 0, 1},
        {{"--play", "--help"}, OPTIONS_HELP, 0, -1},
        {{"--play", "", "--windowed"}, OPTIONS_PLAY, 0, 0},
        {{"--escape", "--scale"}, OPTIONS_ESCAPE, 0, -1},
        {{"--escape"}, OPTIONS_BAD, 0, -1},
        {{"play"}, OPTIONS_BAD, 0, -1},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv{const_cast<char *>("quarnel")};
        for (const char *a : c.args)
            argv.push_back(const_cast<char *>(a));
        SCOPED_TRACE(testing::PrintToString(c.args));
        Options o;
        std::string problem;
        EXPECT_EQ(parse_options((int)argv.size(), argv.data(), o, problem), c.result);
        EXPECT_EQ(problem.empty(), c.result != OPTIONS_BAD) << problem;
        if (c.result != OPTIONS_BAD) {
            EXPECT_EQ(o.scale, c.scale);
            EXPECT_EQ(o.fullscreen, c.fullscreen);
        }
    }
}

TEST(View, ScaleAndPlaceOfThePictureInAWindow)
{
    // The 640 x 480 picture is enlarged by a whole number and centred. For 1920 x 1080 wanting 3,
    // 1080 / 480 allows 2, so it is shown at 1280 x 960, with left (1920 - 1280) / 2 = 320 and top
    // (1080 - 960) / 2 = 60.
    struct Case {
        int w, h, wanted;
        int scale, left, top;
    } cases[] = {
        {640, 480, 1, 1, 0, 0},
        {1280, 960, 2, 2, 0, 0},
        {1280, 960, 8, 2, 0, 0},       // lowered to what fits
        {1920, 1200, 8, 2, 320, 120},  // fullscreen on a 1920 x 1200 screen
        {1920, 1080, 3, 2, 320, 60},
        {1920, 1080, 1, 1, 640, 300},
        {801, 601, 8, 1, 80, 60},      // odd bars: the extra pixel goes right and down
        {600, 400, 1, 1, 33, 0},       // smaller than the picture: all of it, reduced
        {5120, 3840, 8, 8, 0, 0},
        {9000, 9000, 9, 8, 1940, 2580},  // never above 8
        {1280, 960, 0, 1, 320, 240},     // never below 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " wanting " << c.wanted);
        ViewLayout v = layout_view(c.w, c.h, c.wanted);
        EXPECT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.top, c.top);
    }
    // 400 rows leave room for 400 * 640 / 480 = 533 columns. 67 of the 600 are left over, hence
    // the left of 33 in the table.
    ViewLayout reduced = layout_view(600, 400, 1);
    EXPECT_EQ(reduced.shown_w, 533) << "the picture's own shape, as large as fits";
    EXPECT_EQ(reduced.shown_h, 400);
    EXPECT_EQ(layout_view(1920, 1200, 8).shown_w, 1280);
}

TEST(View, WindowPixelsMapToTheGamePixelUnderThem)
{
    // Results are not clamped to the picture, so a caller can tell a bar from the edge. Left of it
    // the division must round down: (319 - 320) / 2 has to give -1, where C++ integer division
    // gives 0. In the reduced view, window row 200 is row 188 of the picture; its middle gives
    // 188.5 * 480 / 375 = 241.28, hence 241, while its top edge, 240.64, would round down to 240.
    struct Case {
        ViewLayout v;
        int wx, wy;
        int gx, gy;
    } cases[] = {
        {layout_view(640, 480, 1), 0, 0, 0, 0},
        {layout_view(640, 480, 1), 639, 479, 639, 479},
        {layout_view(1280, 960, 2), 1, 1, 0, 0},
        {layout_view(1280, 960, 2), 2, 3, 1, 1},
        {layout_view(1280, 960, 2), 1279, 959, 639, 479},
        {layout_view(1920, 1440, 3), 95, 96, 31, 32},  // the edge between two cells
        {layout_view(1920, 1200, 2), 320, 120, 0, 0},   // fullscreen, the first pixel
        {layout_view(1920, 1200, 2), 319, 119, -1, -1}, // the bars: negative, never 0
        {layout_view(1920, 1200, 2), 0, 0, -160, -60},
        {layout_view(1920, 1200, 2), 1919, 1199, 799, 539},  // past the right and bottom
        {layout_view(800, 600, 1), 80, 60, 0, 0},
        {layout_view(800, 600, 1), 79, 59, -1, -1},
        // 500 x 400 shows the picture at 500 x 375, 12 rows below the top.
        {layout_view(500, 400, 1), 0, 12, 0, 0},
        {layout_view(500, 400, 1), 0, 11, 0, -1},
        {layout_view(500, 400, 1), 250, 200, 320, 241},
        {layout_view(500, 400, 1), 499, 386, 639, 479},
        {layout_view(500, 400, 1), 499, 387, 639, 480},  // the bar below
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.v.window_w << "x" << c.v.window_h
                                        << " pixel " << c.wx << "," << c.wy);
        int32_t gx = 0, gy = 0;
        window_to_game(c.v, c.wx, c.wy, gx, gy);
        EXPECT_EQ(gx, c.gx);
        EXPECT_EQ(gy, c.gy);
    }
}

TEST(View, WindowScaleChosenForTheDesktop)
{
    // The scale must leave some of the desktop free. At 1280 x 1024 a scale of 2 would leave 64
    // rows, too few; at 1920 x 1080 it leaves 120, which is enough. At 2560 x 1440 a scale of 3
    // would fill the height exactly, so 2 is expected. Desktops smaller than the picture, even 0 x
    // 0, still get 1.
    struct Case {
        int w, h, scale;
    } cases[] = {
        // The test servers' 1024 x 768 screen: always 1, so the e2e tests and
        // the screenshots see the plain 640 x 480 window.
        {1024, 768, 1},
        {1280, 1024, 1},  // 960 high does not fit with the panels
        {1366, 768, 1},
        {1920, 1080, 2},
        {2560, 1440, 2},
        {3840, 2160, 4},
        {320, 200, 1},
        {0, 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(auto_window_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;

    // --scale is taken as given; a scale remembered from a larger screen is
    // lowered to what fits this one, never raised.
    EXPECT_EQ(window_scale_for(0, true, 1920, 1080), 2);
    // false as the second argument marks a scale from the command line: 4 is kept although 2560 x
    // 1920 is larger than this screen. With true the same 4 comes down to 1.
    EXPECT_EQ(window_scale_for(4, false, 1366, 768), 4);
    EXPECT_EQ(window_scale_for(4, true, 1366, 768), 1);
    EXPECT_EQ(window_scale_for(1, true, 3840, 2160), 1);
}

}  // namespace
