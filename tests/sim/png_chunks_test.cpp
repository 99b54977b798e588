#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/png_chunks.h"
#include "media/rgba_picture.h"
#include "sim_fixture.h"

static std::vector<unsigned char> shipped_picture()
{
    std::string bytes = read_file(std::string(QUARNEL_SOURCE_DIR) + "/res/tiles.png");
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// A damaged picture is refused with one reason of ours, before the decoder
// can print a line of its own; a whole one, or a file that is not a PNG,
// goes on to the decoder.
TEST(PngChunks, ADamagedPictureIsRefusedWithOneReason)
{
    const std::vector<unsigned char> whole = shipped_picture();
    ASSERT_GT(whole.size(), 200u);
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
        bool intact;
        const char *reason;
    };
    std::vector<unsigned char> flipped = whole, cut = whole, length_too_big = whole,
                               not_png(whole.begin() + 8, whole.end());
    flipped[whole.size() / 2] ^= 0x40;
    cut.resize(whole.size() / 2);
    length_too_big[8] = 0x7f;  // the first chunk's length
    const Case cases[] = {
        {"whole", whole, true, ""},
        {"not a PNG", not_png, true, ""},
        {"a byte flipped", flipped, false, "check value"},
        {"cut in half", cut, false, "ends inside a chunk"},
        {"a chunk longer than the file", length_too_big, false, "ends inside a chunk"},
    };
    for (const Case &c : cases) {
        std::string why;
        EXPECT_EQ(png_chunks_intact(c.bytes, why), c.intact) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }

    testing::internal::CaptureStderr();
    RgbaPicture picture;
    std::string why;
    EXPECT_FALSE(decode_rgba_picture(flipped, picture, why));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(decode_rgba_picture(whole, picture, why)) << why;
}
