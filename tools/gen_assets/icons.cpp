// The game's icon at every size the desktop asks for: the book of fire.
// Each size is a drawing enlarged by a whole factor, so every pixel stays a
// sharp square: the book as it lies in the rooms (32 x 32) for 32, 64, 128
// and 256, and a small drawing of the same book (16 x 16) for 16 and 48.
#include "assets.h"
#include "core/books.h"

static const int SMALL_ICON = 16;

// The book of fire at 16 x 16: spine on the left, pages to the right and
// below, a flame on the cover, as the large one has them.
static Img draw_small_book(void)
{
    Img o(SMALL_ICON, SMALL_ICON);
    rect(o, 4, 3, 11, 12, kParch[5]);
    for (int y = 4; y < 15; y += 2)
        o.set(14, y, kParch[3]);
    rect(o, 1, 1, 12, 13, kRed[3]);
    rect(o, 1, 1, 12, 1, kRed[5]);
    rect(o, 1, 1, 3, 13, kRed[2]);
    rect(o, 1, 3, 3, 1, kGold[5]);
    rect(o, 1, 11, 3, 1, kGold[5]);
    rect(o, 5, 12, 7, 1, kGold[3]);
    draw_flame(o, 8.0f, 10.5f, 2.4f, 7.0f);
    outline(o, kInk);
    return o;
}

// Every pixel of `src` as a k x k square.
static Img enlarge(const Img &src, int k)
{
    Img out(src.w * k, src.h * k);
    each_px(out.w, out.h, [&](int x, int y) { out.set(x, y, src.get(x / k, y / k)); });
    return out;
}

std::vector<Picture> make_icons(void)
{
    const Img small = draw_small_book();
    const Img large = make_item(SLOT_FIRE);
    const struct {
        const Img *drawing;
        int factor;
    } sizes[] = {{&small, 1}, {&large, 1}, {&small, 3}, {&large, 2}, {&large, 4}, {&large, 8}};
    std::vector<Picture> icons;
    for (const auto &s : sizes) {
        Img icon = enlarge(*s.drawing, s.factor);
        icons.push_back({"quarnel-" + std::to_string(icon.w) + ".png", icon});
    }
    return icons;
}
