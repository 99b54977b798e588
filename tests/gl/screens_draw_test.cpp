// What the title menu, the instructions, the play screen with its status
// strip and the editor's palette put on screen. The pictures are swapped for
// small test textures of known colours (the font stays the game's own), so
// every pixel tells what was drawn there.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "media/asset_manifest.h"
#include "media/textures.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "screens/play_screen.h"

namespace {

// Draws single screens or parts of them with flat test colours in place of the pictures, reads the
// frame back, and checks it by counting pixels of a colour and by the bounding box that find
// returns. The fixture swaps the picture handles before each test and puts them back after it, so
// a test sets game globals, draws and measures. A box gives only the outer edges of a colour and
// would accept holes, so tests that need a filled area compare a count as well. The colours must
// stay further apart than the tolerances used, or one item would be counted as another.
const Rgba BLACK = {0, 0, 0, 255};
const Rgba RED = {255, 0, 0, 255};
const Rgba WHITE = {255, 255, 255, 255};
const Rgba BACKDROP = {40, 40, 40, 255};
const Rgba BOOK = {200, 150, 50, 255};
const Rgba INSTRUCTIONS = {20, 90, 160, 255};
const Rgba WIN = {250, 220, 0, 255};
const Rgba CURSOR = {0, 200, 255, 255};
// The highlight (0, 0.7, 0) at alpha 0.5 over black.
const Rgba HIGHLIGHT = {0, 89, 0, 255};

// Distinct for i from 0 to 4, running from (60, 30, 220) to (220, 30, 60) in steps of 40, far
// beyond the tolerance of 2. An i of 5 would make red 260, which wraps in a byte.
Rgba item_colour(int i)
{
    return Rgba{(uint8_t)(60 + 40 * i), 30, (uint8_t)(220 - 40 * i), 255};
}

// Tile n of the test atlas is one flat opaque colour, except tile 33 whose
// left half is transparent.
Rgba tile_colour(int n)
{
    // For n from 0 to 63 both channels stay within a byte: tile 63 is (252, 3, 100). Neighbouring
    // tiles differ by only 4 in red and green, so a search with a tolerance of 4 or more would
    // confuse them.
    return Rgba{(uint8_t)(n * 4), (uint8_t)(255 - n * 4), 100, 255};
}

uint32_t tile_atlas()
{
    std::vector<Rgba> texels(256 * 256);
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
            // Cells are 32 texels square, eight to a row: texel (40, 130) lies in column 1 of row
            // 4, so n = 4 * 8 + 1 = 33.
            int n = (y / 32) * 8 + x / 32;
            Rgba c = tile_colour(n);
            if (n == 33 && x % 32 < 16)
                c.a = 0;
            texels[(size_t)y * 256 + x] = c;
        }
    }
    return make_texture(256, 256, texels);
}

// The bounding box of the pixels of one colour inside a region; all zero
// when there are none.
PixelRect find(const Picture &f, Rgba colour, PixelRect region = {0, 0, 640, 480})
{
    // Applied to every search made through find, and small enough to keep the tile colours, 4
    // apart, separate.
    const int tolerance = 2;
    // Starts inside out, so the first match sets all four edges. The right and bottom edges are
    // exclusive, so a single match at (5, 7) gives {5, 7, 6, 8}.
    PixelRect box = {f.width, f.height, 0, 0};
    for (int y = region.y0; y < region.y1; y++) {
        for (int x = region.x0; x < region.x1; x++) {
            if (f.count({x, y, x + 1, y + 1}, colour, tolerance) == 0)
                continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    // A match makes x1 at least 1, even in column 0, so zero here can only mean that nothing was
    // found.
    if (box.x1 == 0)
        box = PixelRect{0, 0, 0, 0};
    return box;
}

// Compares edge by edge, so a failure tells which side is off and by how much; what names the item
// in the message.
void expect_box(const PixelRect &got, const PixelRect &want, const char *what)
{
    EXPECT_EQ(got.x0, want.x0) << what;
    EXPECT_EQ(got.y0, want.y0) << what;
    EXPECT_EQ(got.x1, want.x1) << what;
    EXPECT_EQ(got.y1, want.y1) << what;
}

// Adds the step once per frame instead of multiplying, because the two can round differently in
// float and a transition's progress builds up frame by frame.
float progress_after(int frames)
{
    float p = 0.0f;
    for (int i = 0; i < frames; i++)
        p += TRANSITION_STEP;
    return p;
}

// Lends the tests a set of flat textures. SetUp saves the real texture names before overwriting
// them; TearDown restores them before deleting the test textures, so no handle is left holding a
// deleted name. A texture a test makes itself should go through own, which puts it on the list to
// delete.
class GlScreens : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        for (size_t i = 0; i < slots_.size(); i++)
            saved_[i] = *slots_[i];
        // Everything invisible unless a test gives it a colour.
        clear_ = solid_texture(Rgba{0, 0, 0, 0});
        for (uint32_t *slot : slots_)
            *slot = clear_;
        // Must follow the loop above, which has just cleared the font's handle along with the
        // others.
        tex_font = saved_[font_slot()];
        tex_main = own(solid_texture(BACKDROP));
        tex_book = own(solid_texture(BOOK));
        tex_instructions = own(solid_texture(INSTRUCTIONS));
        tex_win = own(solid_texture(WIN));
        tex_cursor = own(solid_texture(CURSOR));
        tex_tiles = own(tile_atlas());
        for (int i = 0; i < BOOK_SLOTS; i++)
            tex_items[i] = own(solid_texture(item_colour(i)));

        player.x = 100.0f;
        player.y = 300.0f;
        player.w = 32.0f;
        player.h = 32.0f;
        // Full health makes the status bar 247 x 11 red pixels, the number the play screen tests
        // expect to find.
        player.health = 1.0f;
        player.face_y = -1;
    }
    void TearDown() override
    {
        for (size_t i = 0; i < slots_.size(); i++)
            *slots_[i] = saved_[i];
        // clear_ is shared by many handles but is a single texture, so it joins the list once,
        // here.
        owned_.push_back(clear_);
        glDeleteTextures((GLsizei)owned_.size(), owned_.data());
        glDisable(GL_SCISSOR_TEST);
    }
    // Returns the name it was given, so a texture can be created, registered for deletion and
    // assigned in one expression.
    uint32_t own(uint32_t name)
    {
        owned_.push_back(name);
        return name;
    }
    // The index holds for saved_ too, since both vectors follow the manifest's order.
    size_t font_slot() const
    {
        for (size_t i = 0; i < slots_.size(); i++)
            if (slots_[i] == &tex_font)
                return i;
        return 0;
    }
    // play_draw and menu_draw end with a buffer swap. Under Xvfb's software
    // GL the swap copies the back buffer to the window and leaves it as it
    // was, so the frame just shown is still there to read (every screen
    // clears first, so nothing of an earlier frame can pass for it).
    static Picture shown_frame()
    {
        return read_frame();
    }
    static Picture play_frame()
    {
        EXPECT_EQ(play_draw(), 0);
        return shown_frame();
    }

    // Every picture's handle, from the manifest.
    static std::vector<uint32_t *> picture_slots()
    {
        std::vector<uint32_t *> slots;
        for (const PictureAsset &a : PICTURE_ASSETS)
            slots.push_back(a.texture);
        return slots;
    }
    std::vector<uint32_t *> slots_ = picture_slots();
    // Sized from slots_, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::vector<uint32_t> saved_ = std::vector<uint32_t>(slots_.size());
    std::vector<GLuint> owned_;
    uint32_t clear_ = 0;
};

TEST_F(GlScreens, MenuBooksRestOnTheRingWithTheirLabelsAbove)
{
    ASSERT_EQ(menu_draw(), 0);
    Picture f = shown_frame();
    // The tolerance of 37 makes black cover 0 to 37 and the backdrop's 2 makes it cover 38 to 42.
    // A glyph's soft edge over the backdrop therefore falls into exactly one of the two, and the
    // three counts can add up to the whole window without counting a pixel twice.
    EXPECT_EQ(f.count({0, 0, 640, 480}, BACKDROP, 2) + f.count({0, 0, 640, 480}, BOOK, 2) +
                  f.count({0, 0, 640, 480}, BLACK, 37),
              640 * 480)
        << "the backdrop fills the window";
    // offset is how far the label starts left of its icon, which roughly centres it:
    // "instructions" is 96 pixels wide and starts at 382 - 32 = 350, so its middle is 398, the
    // same as the icon's.
    struct Icon {
        int x, y;
        const char *label;
        int offset;
    } icons[] = {{304, 234, "start game", 23},
                 {382, 312, "instructions", 32},
                 {304, 390, "quit", 2},
                 {226, 312, "new game", 17}};
    for (const Icon &i : icons) {
        // Wide enough to catch a misplaced icon, yet clear of the others: around the first it ends
        // at x = 376 and y = 306, while the next begins at 382 and 312.
        PixelRect near = {i.x - 40, i.y - 40, i.x + 72, std::min(i.y + 72, 480)};
        expect_box(find(f, BOOK, near), PixelRect{i.x, i.y, i.x + 32, i.y + 32}, i.label);
        // Black glyphs on the 8-pixel line that ends 4 pixels above the icon.
        int lx = i.x - i.offset;
        int label_w = 8 * (int)strlen(i.label);
        // Asks for more than 8 dark pixels per character on average, then for none in the strips
        // just below and above, which pins the line's height.
        EXPECT_GT(f.count({lx, i.y - 12, lx + label_w, i.y - 4}, BLACK, 20), label_w) << i.label;
        EXPECT_EQ(f.count({lx, i.y - 4, lx + label_w, i.y}, BLACK, 20), 0) << i.label;
        EXPECT_EQ(f.count({lx, i.y - 14, lx + label_w, i.y - 12}, BLACK, 20), 0) << i.label;
    }
}

TEST_F(GlScreens, MenuTurnedAQuarterShowsTheSameFourPlaces)
{
    // A quarter turn in radians. The four places map onto each other, so only the order of the
    // entries changes.
    menu_angle = 1.5707964f;
    ASSERT_EQ(menu_draw(), 0);
    Picture f = shown_frame();
    // Turned left, "new game" is on top: still a book at each of the four places.
    for (PixelRect r : {PixelRect{304, 234, 336, 266}, PixelRect{382, 312, 414, 344},
                        PixelRect{304, 390, 336, 422}, PixelRect{226, 312, 258, 344}})
        EXPECT_EQ(f.count(r, BOOK, 2), 32 * 32) << r.x0 << ", " << r.y0;
    // The same total over the whole window shows that no book was drawn anywhere else.
    EXPECT_EQ(f.count({0, 0, 640, 480}, BOOK, 2), 4 * 32 * 32);
}

TEST_F(GlScreens, InstructionsFillTheWindow)
{
    ASSERT_EQ(instructions_draw(), 0);
    EXPECT_EQ(shown_frame().count({0, 0, 640, 480}, INSTRUCTIONS, 2), 640 * 480);
}

TEST_F(GlScreens, HealthBarGrowsFrom196By247PixelsPerHealth)
{
    struct Case {
        float health;
        int red;
    } cases[] = {{1.0f, 247}, {0.5f, 123}, {0.0f, 0}};
    // Half health gives 123.5 pixels, and the expected width drops the fraction. With no health
    // there is no box to compare, only a count of zero.
    for (const Case &c : cases) {
        clear_frame();
        player.health = c.health;
        draw_health_bar();
        Picture f = read_frame();
        SCOPED_TRACE(c.health);
        EXPECT_EQ(f.count({0, 0, 640, 480}, RED), c.red * 11);
        if (c.red > 0)
            expect_box(find(f, RED), PixelRect{196, 420, 196 + c.red, 431}, "bar");
    }
}

TEST_F(GlScreens, InventoryHighlightsTheSelectedSlotAndShowsOwnedBooks)
{
    player.slot = 2;
    inventory.books[0].owned = 1;
    inventory.books[2].owned = 1;
    inventory.books[4].owned = 1;
    draw_inventory();
    Picture f = read_frame();
    // The highlight frames the selected slot's icon.
    EXPECT_EQ(f.count({296, 434, 344, 476}, HIGHLIGHT, 2), 48 * 42 - 32 * 32);
    EXPECT_EQ(f.count({0, 0, 640, 480}, HIGHLIGHT, 2), 48 * 42 - 32 * 32);
    for (int i : {0, 2, 4}) {
        int left = 196 + 50 * i;
        expect_box(find(f, item_colour(i)), PixelRect{left + 10, 440, left + 42, 472}, "icon");
    }
    for (int i : {1, 3})
        EXPECT_EQ(f.count({0, 0, 640, 480}, item_colour(i), 2), 0) << i;

    clear_frame();
    player.slot = 1;  // an empty slot: only its highlight
    draw_inventory();
    expect_box(find(read_frame(), HIGHLIGHT), PixelRect{246, 434, 294, 476}, "empty slot");
}

TEST_F(GlScreens, MessageLineShowsOnlyWhileItsTimerRuns)
{
    show_message("door open");
    Picture with = play_frame();
    PixelRect line = {3, 460, 3 + 8 * 9, 468};
    EXPECT_GT(with.count(line, WHITE, 30), 9 * 4);
    EXPECT_EQ(with.count({0, 0, 640, 480}, WHITE, 30), with.count(line, WHITE, 30));
    message_timer = 0.0f;
    EXPECT_EQ(play_frame().count({0, 0, 640, 480}, WHITE, 30), 0);
}

TEST_F(GlScreens, WinPictureOnlyWithAllFiveBooks)
{
    for (int i = 0; i < 4; i++)
        inventory.books[i].owned = 1;
    EXPECT_EQ(play_frame().count({0, 0, 640, 480}, WIN, 2), 0);
    inventory.books[4].owned = 1;
    // 128 x 128 pixels, centred on the window's middle at (320, 240).
    expect_box(find(play_frame(), WIN), PixelRect{256, 176, 384, 304}, "win picture");
}

TEST_F(GlScreens, OverlayCoversTheWorldAndTheWinPicture)
{
    for (int i = 0; i < 5; i++)
        inventory.books[i].owned = 1;
    tex_overlay = own(solid_texture(INSTRUCTIONS));
    Picture f = play_frame();
    // A full count leaves no room for a pixel of the win picture, so the overlay must have been
    // drawn after it.
    EXPECT_EQ(f.count({0, 0, 640, 416}, INSTRUCTIONS, 2), 640 * 416);
    // The status strip is drawn over the overlay.
    EXPECT_EQ(f.count({196, 420, 443, 431}, RED), 247 * 11);
}

TEST_F(GlScreens, RoomDrawsDecorOverGroundAtTheCellsPlace)
{
    // Column 4 of row 5 starts at (4 * 32, 5 * 32) = (128, 160), and the see-through half of tile
    // 33 ends at x = 144.
    current_room.ground[5 * ROOM_COLS + 4] = 2;
    current_room.decor[5 * ROOM_COLS + 4] = 33;  // left half transparent
    current_room.decor[0] = 7;
    draw_room(current_room);
    Picture f = read_frame();
    expect_box(find(f, tile_colour(2)), PixelRect{128, 160, 144, 192}, "ground shows through");
    expect_box(find(f, tile_colour(33)), PixelRect{144, 160, 160, 192}, "decor over ground");
    expect_box(find(f, tile_colour(7)), PixelRect{0, 0, 32, 32}, "decor alone");
}

TEST_F(GlScreens, EditorOutlinesSolidCellsInRed)
{
    current_room.solid[2 * ROOM_COLS + 3] = 1;
    // The last cell of the room, with a value other than 1: any such non-zero value is expected to
    // count as solid.
    current_room.solid[12 * ROOM_COLS + 19] = 200;
    draw_room(current_room);
    EXPECT_EQ(read_frame().count({0, 0, 640, 480}, RED, 2), 0) << "no outlines with the editor off";

    clear_frame();
    editor_on = true;
    draw_room(current_room);
    Picture f = read_frame();
    for (PixelRect cell : {PixelRect{96, 64, 128, 96}, PixelRect{608, 384, 640, 416}}) {
        // Lines on whole coordinates may land on either side of the edge, hence 2 pixels of slack
        // both ways and a minimum of 30 per side instead of 32.
        PixelRect around = {cell.x0 - 2, cell.y0 - 2, cell.x1 + 2, cell.y1 + 2};
        PixelRect inside = {cell.x0 + 2, cell.y0 + 2, cell.x1 - 2, cell.y1 - 2};
        EXPECT_GE(f.count(around, RED, 2), 4 * 30) << cell.x0;
        EXPECT_EQ(f.count(inside, RED, 2), 0) << cell.x0;
    }
    EXPECT_EQ(f.count({0, 0, 640, 480}, RED, 2),
              f.count({94, 62, 130, 98}, RED, 2) + f.count({606, 382, 640, 418}, RED, 2));
}

TEST_F(GlScreens, PaletteShowsWhatEachButtonPaints)
{
    // The right button's decor tile is 32 further on in the atlas: 1 gives tile 33, whose
    // transparent half lets the white backing show.
    editor_tile = 1;
    draw_editor_palette();
    Picture f = read_frame();
    expect_box(find(f, tile_colour(1)), PixelRect{16, 432, 48, 464}, "left: ground tile");
    expect_box(find(f, WHITE), PixelRect{56, 432, 72, 464}, "white behind the decor tile");
    expect_box(find(f, tile_colour(33)), PixelRect{72, 432, 88, 464}, "right: decor tile");
    EXPECT_GE(f.count({94, 430, 130, 466}, RED, 2), 4 * 30) << "middle: makes solid";
    EXPECT_EQ(f.count({98, 434, 126, 462}, RED, 2), 0);

    clear_frame();
    editor_tile = 0;
    draw_editor_palette();
    f = read_frame();
    EXPECT_EQ(f.count_lit({0, 416, 54, 480}), 0) << "tile 0 draws nothing";
    // Tile 32 is opaque, so it hides the white backing and fills all 32 columns.
    expect_box(find(f, tile_colour(32)), PixelRect{56, 432, 88, 464}, "decor tile 32");
    EXPECT_EQ(f.count({0, 0, 640, 480}, RED, 2), 0) << "middle clears: no red square";
}

TEST_F(GlScreens, EditorAddsPaletteOutlinesAndPointerToThePlayScreen)
{
    current_room.solid[3 * ROOM_COLS + 3] = 1;
    input.mouse_x = 600;
    input.mouse_y = 450;  // over the status strip
    Picture off = play_frame();
    EXPECT_EQ(off.count({0, 0, 640, 480}, RED, 2), 247 * 11) << "only the health bar";
    EXPECT_EQ(off.count({0, 0, 640, 480}, CURSOR, 2), 0);
    EXPECT_EQ(off.count({0, 0, 640, 480}, tile_colour(1), 2), 0);

    editor_on = true;
    Picture on = play_frame();
    EXPECT_GT(on.count({94, 94, 130, 130}, RED, 2), 4 * 30);
    // The test does not set editor_tile, so this relies on it starting out as 1.
    expect_box(find(on, tile_colour(1)), PixelRect{16, 432, 48, 464}, "palette");
    expect_box(find(on, CURSOR), PixelRect{600, 450, 632, 480}, "pointer, clipped by the window");
}

// One frame moves 640 / 30 = 21.33 pixels across or 416 / 30 = 13.87 down, rounded as floor(shift
// + 0.5). East gives floor(-20.83) = -21, so 320 becomes 299; south gives floor(-13.37) = -14, so
// 192 becomes 178. In the last case row 12 starts at 384 + 14 = 398 and is cut at 416, where the
// strip begins.
TEST_F(GlScreens, ScrollingShiftsByWholePixelsAndClipsToTheRoomArea)
{
    const int MARK = 5, OTHER = 6;
    auto cell = [](int c, int r) { return r * ROOM_COLS + c; };
    struct Case {
        const char *what;
        bool active;
        int frames;
        int dx, dy;
        bool mark_in_next;
        int row;
        PixelRect box;
    } cases[] = {
        {"at rest", false, 0, 0, 0, false, 6, {320, 192, 352, 224}},
        {"frame 0 of a transition", true, 0, 1, 0, false, 6, {320, 192, 352, 224}},
        {"frame 1 east", true, 1, 1, 0, false, 6, {299, 192, 331, 224}},
        {"frame 1 west", true, 1, -1, 0, false, 6, {341, 192, 373, 224}},
        {"frame 1 north", true, 1, 0, -1, false, 6, {320, 206, 352, 238}},
        {"frame 1 south", true, 1, 0, 1, false, 6, {320, 178, 352, 210}},
        {"frame 30 east: a whole room", true, 30, 1, 0, true, 6, {320, 192, 352, 224}},
        {"frame 30 north: a whole room", true, 30, 0, -1, true, 6, {320, 192, 352, 224}},
        {"the strip clips the bottom row", true, 1, 0, -1, false, 12, {320, 398, 352, 416}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the marks and transition of the case before. Health has to be set again
        // afterwards, as the red bar is counted below.
        reset_game_globals();
        player.x = 100.0f;
        player.y = 300.0f;
        player.health = 1.0f;
        current_room.x = 0;
        current_room.y = 0;
        transition_active = c.active;
        transition_progress = progress_after(c.frames);
        transition_dx = c.dx;
        transition_dy = c.dy;
        next_room.x = c.dx;
        next_room.y = c.dy;
        if (c.mark_in_next) {
            // After a whole room's scroll the next room stands where the current one did, so its
            // mark appears at the resting place and the old room's tile must be gone.
            next_room.ground[cell(10, c.row)] = MARK;
            current_room.ground[cell(10, c.row)] = OTHER;
        } else {
            current_room.ground[cell(10, c.row)] = MARK;
        }
        Picture f = play_frame();
        expect_box(find(f, tile_colour(MARK)), c.box, c.what);
        EXPECT_EQ(f.count({0, 0, 640, 480}, tile_colour(OTHER), 2), 0) << "the room left is out of view";
        EXPECT_EQ(f.count({196, 420, 443, 431}, RED), 247 * 11) << "the strip is drawn unclipped";
    }
}

TEST_F(GlScreens, OutsideATransitionOnlyThePlayersRoomIsDrawn)
{
    // Test sprites for the enemies: one in the player's room, one in the
    // next room whose corner falls inside the window once shifted.
    tex_enemy = own(solid_texture(BOOK));
    Enemy here = Enemy();
    here.x = 200.0f;
    here.y = 100.0f;
    here.w = here.h = 32.0f;
    here.face_y = 1;
    Enemy there = here;
    // Past x = 640, so in the room to the east; at rest only the other enemy may be counted.
    there.x = 700.0f;
    enemies.push_back(here);
    enemies.push_back(there);
    EXPECT_EQ(play_frame().count({0, 0, 640, 480}, BOOK, 2), 32 * 32);

    // While scrolling east by a whole room minus a frame, both show.
    transition_active = true;
    transition_dx = 1;
    next_room.x = 1;
    transition_progress = progress_after(10);
    Picture f = play_frame();
    // Shift floor(-213.33 + 0.5) = -213.
    expect_box(find(f, BOOK), PixelRect{0, 100, 700 - 213 + 32, 132}, "both enemies");
    // The first enemy moves to 200 - 213 = -13, leaving 19 of its 32 columns in the window; the
    // second stands whole at 487.
    EXPECT_EQ(f.count({0, 0, 640, 480}, BOOK, 2), (200 - 213 + 32) * 32 + 32 * 32);
}

}  // namespace
