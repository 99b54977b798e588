// What draw_pickups puts on screen: each pickup shows the picture of its
// kind as the texture table holds it when drawn.
#include <GL/gl.h>

#include "gl/gl_fixture.h"

#include "actors/pickups.h"
#include "core/books.h"
#include "media/textures.h"

namespace {

class GlPickupsDraw : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        saved_potion_ = tex_potion;
        for (int s = 0; s < BOOK_SLOTS; s++)
            saved_items_[s] = tex_items[s];
    }
    void TearDown() override
    {
        put_pictures_back();
    }
    // Swaps in one flat colour per kind, so that a pixel tells which was drawn.
    void use_flat_pictures()
    {
        tex_potion = solid_texture(colour_of(PICKUP_POTION));
        for (int s = 0; s < BOOK_SLOTS; s++)
            tex_items[s] = solid_texture(colour_of(book_kind(s)));
    }
    void put_pictures_back()
    {
        if (tex_potion != saved_potion_) {
            glDeleteTextures(1, &tex_potion);
            glDeleteTextures(BOOK_SLOTS, tex_items);
        }
        tex_potion = saved_potion_;
        for (int s = 0; s < BOOK_SLOTS; s++)
            tex_items[s] = saved_items_[s];
    }
    static Rgba colour_of(int32_t kind)
    {
        return Rgba{(uint8_t)(40 * kind + 20), 200, (uint8_t)(250 - 40 * kind), 255};
    }
    static void lay(int32_t kind, float x, float y)
    {
        pickups.push_back(Pickup{x, y, PICKUP_SIZE, PICKUP_SIZE, kind});
    }

    uint32_t saved_potion_ = 0;
    uint32_t saved_items_[BOOK_SLOTS] = {};
};

// Laid before the pictures change, as when a new GL context gives them new
// names: a pickup shows the picture its kind has when it is drawn.
TEST_F(GlPickupsDraw, EachKindShowsItsPictureOfTheMomentAndAnUnknownKindNothing)
{
    for (int32_t kind = PICKUP_POTION; kind <= book_kind(BOOK_SLOTS - 1); kind++)
        lay(kind, 40.0f + 64.0f * kind, 100.5f);
    lay(-1, 40.0f, 300.0f);
    lay(book_kind(BOOK_SLOTS), 140.0f, 300.0f);
    use_flat_pictures();
    draw_pickups();
    Picture f = read_frame();
    for (int32_t kind = PICKUP_POTION; kind <= book_kind(BOOK_SLOTS - 1); kind++) {
        SCOPED_TRACE(kind);
        int x = 40 + 64 * kind;
        EXPECT_EQ(f.count({x, 100, x + 32, 132}, colour_of(kind)), 32 * 32);
    }
    EXPECT_EQ(f.count_lit({0, 0, WINDOW_W, WINDOW_H}), 6 * 32 * 32);
}

}  // namespace
