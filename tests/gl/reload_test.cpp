// F5 reloads the pictures from res/ into the texture names already in use:
// what holds a copy of a name (the draw shortcuts, a picture made from a
// texture) shows the new picture, and pressing it again and again costs no
// memory.
#include <GL/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own (GCC ships no header that declares it): gives
// the memory held in quarantine for freed blocks back to the system.
extern "C" void __sanitizer_purge_allocator(void);
#endif

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "app/events.h"
#include "media/textures.h"

namespace {

std::vector<uint32_t> texture_names(void)
{
    std::vector<uint32_t> names;
    for (const PictureAsset &a : PICTURE_ASSETS)
        names.push_back(*a.texture);
    return names;
}

std::vector<uint8_t> texels_of(uint32_t texture)
{
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void press_f5(void)
{
    testing::internal::CaptureStderr();
    key_pressed(SDLK_F5);
    testing::internal::GetCapturedStderr();
}

class GlReload : public GlTest {
protected:
    void TearDown() override
    {
        // The next tests draw with the repository's own pictures: a test's
        // ScratchDir has handed the repository's folder back by now.
        ASSERT_EQ(load_textures(), 0);
    }
};

TEST_F(GlReload, F5PutsEachNewPictureIntoTheNameAlreadyInUse)
{
    std::vector<uint32_t> names = texture_names();
    std::vector<uint8_t> book1 = texels_of(tex_items[0]), book2 = texels_of(tex_items[1]);
    ASSERT_NE(book1, book2);
    uint32_t kept_copy = tex_items[0];  // a copy of the name

    // A res/ where the first book looks like the second.
    ScratchDir dir(false);
    dir.copy_repo_folder("res");
    write_file("res/item1.png", read_file("res/item2.png"));
    press_f5();
    EXPECT_EQ(texture_names(), names);
    EXPECT_TRUE(texels_of(kept_copy) == book2) << "the copy shows the new picture";

    // A reload that stops at a missing picture: those before it are new,
    // the rest keep their old pictures, every name stays.
    write_file("res/item1.png", read_file(std::string(QUARNEL_SOURCE_DIR) + "/res/item1.png"));
    write_file("res/tiles.png", read_file("res/item3.png"));
    ASSERT_EQ(unlink("res/item1.png"), 0);
    EXPECT_EQ(load_textures(), -1);
    EXPECT_EQ(texture_names(), names);
    EXPECT_TRUE(texels_of(tex_tiles) == texels_of(tex_items[2])) << "loaded before the failure";
    EXPECT_TRUE(texels_of(kept_copy) == book2) << "not reached: the old picture";
    EXPECT_EQ(opaque_ground_atlas, 0u) << "the new atlas has no opaque ground tiles";
}

// Resident memory of this process, purged of what the allocators keep for
// reuse, so that only memory still in use counts.
long resident_bytes(void)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    malloc_trim(0);
    long pages = 0, resident = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (f == NULL)
        return -1;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
        resident = -1;
    fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

// Each press once left all 24 textures behind (about 4.8 MB). A hundred
// presses now end where they began, give or take what the allocators keep.
TEST_F(GlReload, AHundredF5PressesLeaveTheMemoryFlat)
{
    for (int i = 0; i < 5; i++)
        press_f5();
    long before = resident_bytes();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 100; i++)
        press_f5();
    long after = resident_bytes();
    RecordProperty("resident_growth_bytes", (int)(after - before));
    printf("resident memory: %ld KiB before, %ld KiB after 100 presses of F5\n", before / 1024,
           after / 1024);
    EXPECT_LT(after - before, 48L << 20) << "a leak of half a megabyte or more a press";
}

}  // namespace
