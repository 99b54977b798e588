// The real game on a desktop larger than its picture: a whole-scale window,
// fullscreen, the editor's pointer there, no sound device, settings.txt and
// the command line.
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/harness.h"
#include "rooms/room.h"

namespace {

// A screen on which scale 2 fits, with room to spare around it.
class E2eDesktop : public E2eTest {
public:
    E2eDesktop() { screen_size = "1600x1200x24"; }

    // The whole screen, as a player sees it in fullscreen.
    bool screenshot_root(Picture &picture, const std::string &name)
    {
        std::string file = dir + "/../logs/" + name + ".png";
        if (run_tool({"import", "-silent", "-window", "root", "png:" + file}, nullptr, 30000) != 0)
            return false;
        std::string error;
        bool ok = load_picture(file, picture, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    void quit_from_menu()
    {
        tap("Escape");
        EXPECT_EQ(wait_for_exit(), 0);
    }
};

// Pixels of big where the picture at (left, top), each pixel scale x scale,
// differs from small, plus pixels outside it that are not black.
int differences(const Picture &big, const Picture &small, int scale, int left, int top)
{
    int n = 0;
    for (int y = 0; y < big.height; y++) {
        for (int x = 0; x < big.width; x++) {
            int gx = x - left, gy = y - top;
            bool inside = gx >= 0 && gy >= 0 && gx < small.width * scale &&
                          gy < small.height * scale;
            Rgba want = inside ? small.at(gx / scale, gy / scale) : Rgba{0, 0, 0, 255};
            Rgba got = big.at(x, y);
            n += got.r != want.r || got.g != want.g || got.b != want.b;
        }
    }
    return n;
}

// The title menu at scale 1, for comparing with larger pictures of it.
Picture title_at_scale_one(E2eDesktop &t)
{
    Picture title;
    t.launch({"--scale", "1"});
    EXPECT_TRUE(t.wait_for_window());
    EXPECT_TRUE(t.screenshot(title, "title-scale-1"));
    EXPECT_EQ(title.width, 640);
    t.quit_from_menu();
    return title;
}

TEST_F(E2eDesktop, ScaleTwoWindowIsTheScaleOnePictureDoubledAndResizingCentresIt)
{
    Picture title = title_at_scale_one(*this);
    ASSERT_EQ(title.height, 480);

    // --scale 2, and the game's own choice on this screen, which is also 2.
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "scale chosen for the screen" : "--scale 2");
        launch(chosen ? std::vector<std::string>{} : std::vector<std::string>{"--scale", "2"});
        ASSERT_TRUE(wait_for_window());
        Picture big;
        ASSERT_TRUE(screenshot(big, "title-scale-2"));
        ASSERT_EQ(big.width, 1280);
        ASSERT_EQ(big.height, 960);
        EXPECT_EQ(differences(big, title, 2, 0, 0), 0);
        if (chosen) {
            // A window resized by hand shows the picture at the largest scale
            // that fits, centred: 1500 x 1100 holds scale 2 from (110, 70).
            xdotool({"windowsize", window, "1500", "1100"});
            Picture resized;
            for (int tries = 0; tries < 50; tries++) {
                if (screenshot(resized, "resized") && resized.width == 1500 &&
                    differences(resized, title, 2, 110, 70) == 0)
                    break;
                pause_ms(100);
            }
            EXPECT_EQ(resized.width, 1500);
            EXPECT_EQ(differences(resized, title, 2, 110, 70), 0);
        }
        quit_from_menu();
        EXPECT_EQ(stdout_text(), START_LINES);
        EXPECT_EQ(stderr_text(), "");
    }
    EXPECT_FALSE(exists("settings.txt")) << "nothing was changed, so nothing is written";
}

TEST_F(E2eDesktop, FullscreenIsCentredAndRememberedAcrossARestart)
{
    Picture title = title_at_scale_one(*this);
    // 1600 x 1200 holds the picture at scale 2, 1280 x 960, from (160, 120).
    auto fills_the_screen = [&](const std::string &name) {
        Picture screen;
        for (int tries = 0; tries < 50; tries++) {
            if (screenshot_root(screen, name) && screen.width == 1600 &&
                differences(screen, title, 2, 160, 120) == 0)
                return true;
            pause_ms(100);
        }
        ADD_FAILURE() << name << ": " << differences(screen, title, 2, 160, 120)
                      << " pixels differ from the centred picture";
        return false;
    };

    launch({"--scale", "1"});
    ASSERT_TRUE(wait_for_window());
    tap("F11");
    EXPECT_TRUE(fills_the_screen("fullscreen-by-f11"));
    quit_from_menu();
    EXPECT_NE(read_file("settings.txt").find("\nfullscreen = 1\n"), std::string::npos)
        << read_file("settings.txt");

    // The next start remembers it; F11 then goes back to a window at the
    // scale chosen for the screen, and that is remembered too.
    launch();
    ASSERT_TRUE(wait_for_stdout("Loaded music\n"));
    EXPECT_TRUE(fills_the_screen("fullscreen-remembered"));
    tap("F11");
    window.clear();
    ASSERT_TRUE(wait_for_window());
    Picture windowed;
    ASSERT_TRUE(screenshot(windowed, "windowed-again"));
    EXPECT_EQ(windowed.width, 1280);
    EXPECT_EQ(differences(windowed, title, 2, 0, 0), 0);
    quit_from_menu();
    EXPECT_NE(read_file("settings.txt").find("\nfullscreen = 0\n"), std::string::npos);

    // The command line wins over the file, and is not written to it.
    std::string saved = read_file("settings.txt");
    launch({"--fullscreen"});
    ASSERT_TRUE(wait_for_stdout("Loaded music\n"));
    EXPECT_TRUE(fills_the_screen("fullscreen-by-option"));
    quit_from_menu();
    EXPECT_EQ(read_file("settings.txt"), saved);
    EXPECT_EQ(stderr_text(), "");
}

TEST_F(E2eDesktop, EditorPaintsTheCellUnderThePointerEnlargedAndInFullscreen)
{
    if (exists("objects.bin"))
        remove_file("objects.bin");
    Room room = walled_room();
    write_file("maps/room0_0.bin", bytes_of(room));
    launch({"--scale", "2"});
    ASSERT_TRUE(wait_for_window());
    tap("Left");
    pause_ms(500);
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    pause_ms(300);

    tap("F3");
    wheel_up(2);  // tile 3
    // Window pixels: cell (5, 4) spans 320..383 across and 256..319 down.
    mouse_move(320, 319);
    click(1);
    mouse_move(383, 256);
    click(3);  // decor of the same cell
    mouse_move(2 * 32 * 7 - 1, 2 * 32 * 6);  // the last pixel of column 6
    click(1);
    mouse_move(600, 2 * 420);  // the status strip paints nothing
    click(1);

    // Fullscreen on 1600 x 1200: the picture from (160, 120), twice as large.
    tap("F11");
    pause_ms(500);
    xdotool({"mousemove", std::to_string(160 + 2 * (9 * 32 + 1)), std::to_string(120 + 2 * (2 * 32))});
    click(1);
    // The window is only the picture and SDL keeps the pointer in it: moved
    // into the black bar left of row 8, it stops on column 0, where the
    // game's pointer is drawn, and the click acts there.
    xdotool({"mousemove", "100", std::to_string(120 + 2 * (8 * 32 + 16))});
    click(2);
    pause_ms(200);
    tap("F6");
    for (int waited = 0; waited < 10000 && !exists("objects.bin"); waited += 50)
        pause_ms(50);
    ASSERT_TRUE(exists("objects.bin"));

    Room expected = room;
    expected.ground[10] = expected.ground[11] = 8;  // the north door, closed on reading
    expected.solid[10] = expected.solid[11] = 1;
    expected.ground[4 * ROOM_COLS + 5] = 3;
    expected.decor[4 * ROOM_COLS + 5] = 35;
    expected.ground[6 * ROOM_COLS + 6] = 3;
    expected.ground[2 * ROOM_COLS + 9] = 3;
    expected.solid[8 * ROOM_COLS] = 3;
    std::string written = read_file("maps/room0_0.bin");
    ASSERT_EQ(written.size(), sizeof(Room));
    for (int i = 0; i < ROOM_CELLS; i++) {
        EXPECT_EQ((uint8_t)written[offsetof(Room, ground) + i], expected.ground[i]) << "ground " << i;
        EXPECT_EQ((uint8_t)written[offsetof(Room, decor) + i], expected.decor[i]) << "decor " << i;
        EXPECT_EQ((uint8_t)written[offsetof(Room, solid) + i], expected.solid[i]) << "solid " << i;
    }
    EXPECT_EQ(written, bytes_of(expected));
    tap("Escape");
    pause_ms(300);
    quit_from_menu();
}

TEST_F(E2eDesktop, WithoutAnAudioDriverTheGameStartsPlaysAndSaves)
{
    audio_driver = "no-such-driver";
    if (exists("objects.bin"))
        remove_file("objects.bin");
    launch();
    ASSERT_TRUE(wait_for_window());
    tap("Left");
    pause_ms(500);
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    Picture before, after;
    ASSERT_TRUE(screenshot(before, "playing"));
    key_down("Right");
    EXPECT_TRUE(wait_for_change(before, after)) << "nothing moves";
    key_up("Right");
    tap("F6");
    for (int waited = 0; waited < 10000 && !exists("objects.bin"); waited += 50)
        pause_ms(50);
    EXPECT_EQ(read_file("objects.bin").size() % 256, 0u);
    EXPECT_GT(read_file("objects.bin").size(), 0u);
    tap("Escape");
    pause_ms(300);
    quit_from_menu();
    EXPECT_EQ(stdout_text().substr(0, START_LINES.size()), START_LINES);
    std::string err = stderr_text();
    EXPECT_EQ(err.rfind("No sound: ", 0), 0u) << err;
    EXPECT_GT(err.size(), std::string("No sound: \n").size()) << "SDL's reason is given";
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line:\n" << err;
}

using E2eSettings = E2eTest;

TEST_F(E2eSettings, ADamagedSettingsFileIsNamedLineByLineAndLeftAlone)
{
    const std::string damaged = "scale = 12\nfullscreen = perhaps\n\x01\x02\nmute = 1\n";
    write_file("settings.txt", damaged);
    launch();
    ASSERT_TRUE(wait_for_window());
    Picture title;
    ASSERT_TRUE(screenshot(title, "title"));
    EXPECT_EQ(title.width, 640);
    tap("Escape");
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), START_LINES);
    EXPECT_EQ(stderr_text(),
              "settings.txt:1: cannot read \"scale = 12\", using the default\n"
              "settings.txt:2: cannot read \"fullscreen = perhaps\", using the default\n"
              "settings.txt:3: cannot read \"\\x01\\x02\", using the default\n");
    EXPECT_EQ(read_file("settings.txt"), damaged);
}

// Bytes of sound the game mixed while the ring of the title menu turned
// once, through SDL's disk audio driver; how many of them are not silence.
size_t sound_heard(E2eTest &t)
{
    t.remove_file("sound.raw");
    t.launch();
    EXPECT_TRUE(t.wait_for_window());
    Picture before, after;
    EXPECT_TRUE(t.screenshot(before, "before-turn"));
    t.tap("Right");  // the menu's blip
    EXPECT_TRUE(t.wait_for_change(before, after));
    E2eTest::pause_ms(500);
    t.tap("Escape");
    EXPECT_EQ(t.wait_for_exit(), 0);
    std::string raw = t.read_file("sound.raw");
    EXPECT_GT(raw.size(), 0u) << "nothing was mixed at all";
    size_t loud = 0;
    for (char c : raw)
        loud += c != 0;
    return loud;
}

TEST_F(E2eSettings, MuteInTheFileSilencesEverySoundFromTheStart)
{
    audio_driver = "disk";
    setenv("SDL_DISKAUDIOFILE", path("sound.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    write_file("sound.raw", "");
    write_file("settings.txt", "mute = 1\n");
    EXPECT_EQ(sound_heard(*this), 0u) << "muted, yet the blip was mixed";
    write_file("settings.txt", "mute = 0\n");
    EXPECT_GT(sound_heard(*this), 0u) << "the blip was not heard unmuted";
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

TEST_F(E2eSettings, HelpAndVersionAnswerAndAnUnknownOptionGetsTheUsageLine)
{
    launch({"--help"});
    EXPECT_EQ(wait_for_exit(), 0);
    for (const char *option : {"--scale N", "--fullscreen", "--windowed", "--version", "--help"})
        EXPECT_NE(stdout_text().find(option), std::string::npos) << option;
    // The version is the project's, from CMakeLists.txt.
    launch({"--version"});
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), "quarnel " QUARNEL_VERSION "\n");

    for (auto args : {std::vector<std::string>{"--frobnicate"},
                      std::vector<std::string>{"--scale", "9"}}) {
        launch(args);
        EXPECT_EQ(wait_for_exit(), 2);
        EXPECT_EQ(stdout_text(), "");
        std::string err = stderr_text();
        EXPECT_NE(err.find("\nusage: quarnel [--scale N]"), std::string::npos) << err;
    }
    EXPECT_FALSE(exists("settings.txt"));
}

}  // namespace
