#include "actors/shots.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "core/world.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/textures.h"

// Flames a shot must come within to set landed oil alight.
static const float IGNITE_DISTANCE = 32.0f;

static float distance(float ax, float ay, float bx, float by)
{
    float dx = ax - bx;
    float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

// A burning shot lives only while the blob at its index is still the blob it
// was lit from. Their lives run in step, so a gap of more than a second means
// another blob has taken that index since.
static bool lost_its_blob(const Shot &s)
{
    if (s.oil_index < 0 || (size_t)s.oil_index >= oil_blobs.size())
        return true;
    return std::fabs(oil_blobs[(size_t)s.oil_index].life - s.life) > 1.0f;
}

void update_shots(void)
{
    for (size_t i = 0; i < shots.size(); i++) {
        Shot &s = shots[i];
        s.x += s.vx;
        s.y += s.vy;
        s.life -= FRAME_DT;
        bool lost = s.burning && lost_its_blob(s);
        if (s.life < 0.0f || lost)
            remove_swap_last(shots, i);
    }
}

static void add_burning_shot(int32_t blob, float x, float y, float life)
{
    Shot s;
    s.x = x;
    s.y = y;
    s.vx = 0.0f;
    // Not quite still: enemies take no harm from a shot at rest, and
    // burning oil must hurt them.
    s.vy = 0.00001f;
    s.life = life;
    s.burning = true;
    s.oil_index = blob;
    shots.push_back(s);
}

static void ignite(size_t i)
{
    printf("Colliding with flame\n");
    OilBlob &b = oil_blobs[i];
    b.ignited = true;
    b.life = b.life * 0.5f;
    float x = b.x, y = b.y, life = b.life;
    add_burning_shot((int32_t)i, x, y - 5.0f, life);
    add_burning_shot((int32_t)i, x - 3.0f, y - 2.0f, life - 0.3f);
    add_burning_shot((int32_t)i, x + 3.0f, y - 8.0f, life + 0.3f);
}

static bool flame_near(const OilBlob &b)
{
    for (size_t k = 0; k < shots.size(); k++) {
        if (distance(shots[k].x, shots[k].y, b.x, b.y) < IGNITE_DISTANCE)
            return true;
    }
    return false;
}

void update_oil_blobs(void)
{
    for (size_t i = 0; i < oil_blobs.size(); i++) {
        OilBlob &b = oil_blobs[i];
        b.x += b.vx;
        b.y += b.vy;
        b.flight -= FRAME_DT;
        b.life -= FRAME_DT;
        if (b.flight < 0.0f) {
            b.vx = 0.0f;
            b.vy = 0.0f;
            // Later blobs of this pass see the flames lit here, so a row of
            // oil can catch fire along its length in one update.
            if (!b.ignited && flame_near(b))
                ignite(i);
        }
        if (oil_blobs[i].life < 0.0f)
            remove_swap_last(oil_blobs, i);
    }
}

void update_damage_numbers(void)
{
    for (size_t i = 0; i < damage_numbers.size(); i++) {
        DamageNumber &d = damage_numbers[i];
        d.x += d.vx;
        d.y += d.vy;
        d.life -= FRAME_DT;
        if (d.life < 0.0f)
            remove_swap_last(damage_numbers, i);
    }
}

size_t burning_shots(void)
{
    size_t n = 0;
    for (const Shot &s : shots)
        n += s.burning ? 1 : 0;
    return n;
}

void draw_shots(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_fire);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < shots.size(); i++) {
        const Shot &s = shots[i];
        float half, alpha;
        if (s.burning) {
            // Burning oil flickers: a tenth of a second shown, a tenth hidden.
            if (float_to_int(s.life * 10.0f) % 2 != 0)
                continue;
            half = 16.0f;
            alpha = 0.5f;
        } else {
            // A cast flame swells and fades as it ages.
            float age = 1.5f - s.life;
            half = age * age * 16.0f;
            alpha = s.life * 2.0f;
        }
        emit_faded_quad(s.x - half, s.x + half, s.y - half, s.y + half, alpha);
    }
    glEnd();
}

// The quad draw_image would draw for a blob, inside the caller's batch.
static void emit_blob(const OilBlob &b)
{
    float x0 = (float)float_to_int(b.x - 16.0f), x1 = (float)float_to_int(b.x + 16.0f);
    float y0 = (float)float_to_int(b.y - 16.0f), y1 = (float)float_to_int(b.y + 16.0f);
    emit_quad(x0, x1, y0, y1);
}

// One bind and one batch for all the blobs, in their order: a big oil fight
// leaves hundreds, and a draw_image each would bind and batch each alone.
void draw_oil_in_flight(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_oil);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < oil_blobs.size(); i++) {
        if (oil_blobs[i].flight > 0.0f)
            emit_blob(oil_blobs[i]);
    }
    glEnd();
}

void draw_oil_on_ground(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_oil);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < oil_blobs.size(); i++) {
        if (oil_blobs[i].flight <= 0.0f)
            emit_blob(oil_blobs[i]);
    }
    glEnd();
}

void draw_damage_numbers(void)
{
    char text[16];
    for (size_t i = 0; i < damage_numbers.size(); i++) {
        const DamageNumber &d = damage_numbers[i];
        snprintf(text, sizeof text, "%d", (int)d.value);
        draw_text(text, float_to_int(d.x), float_to_int(d.y), d.r, d.g, d.b, d.a);
    }
}
