#include "actors/fence.h"

#include "core/world.h"
#include "media/draw.h"
#include "media/textures.h"

// The two pictures of the fence swap twenty times per second of drawn time.
static const float FENCE_PICTURES_PER_SECOND = 20.0f;

bool fence_shows_top_half(float anim_time)
{
    return float_to_int(anim_time * FENCE_PICTURES_PER_SECOND) % 2 == 0;
}

void draw_fence(void)
{
    float t0 = fence_shows_top_half(fence.anim_time) ? 0.0f : 0.5f;
    draw_image_part(tex_fence, float_to_int(fence.x), float_to_int(fence.x + fence.w),
                    float_to_int(fence.y), float_to_int(fence.y + fence.h), 0.0f, 1.0f, t0,
                    t0 + 0.5f);
    animate_fence();
}

void animate_fence(void)
{
    // Only drawn time counts: a fence out of sight keeps its picture.
    fence.anim_time += FRAME_DT;
}
