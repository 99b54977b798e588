#include "app/gamepad.h"

#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "core/session.h"
#include "core/terminal_text.h"
#include "core/world.h"

static SDL_Joystick *pad;

// The directions held on the d-pad and on the stick, one bit each; an arrow
// is held while either holds it, so letting go of one does not cut the other.
enum Direction { DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 4, DIR_DOWN = 8 };
static unsigned hat_held, stick_held;

static const struct {
    unsigned bit;
    PlayAction action;
} ARROWS[] = {
    {DIR_LEFT, ACTION_LEFT},
    {DIR_RIGHT, ACTION_RIGHT},
    {DIR_UP, ACTION_UP},
    {DIR_DOWN, ACTION_DOWN},
};

// The key the player has for action now (its first).
static SDLKey bound_key(PlayAction action)
{
    return (SDLKey)play_options.keys.keys[action][0];
}

void open_gamepad(void)
{
    if (pad != NULL)
        return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
        return;
    if (SDL_NumJoysticks() < 1) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return;
    }
    pad = SDL_JoystickOpen(0);
    if (pad == NULL)
        return;
    SDL_JoystickEventState(SDL_ENABLE);
    // The name is the device's own: shown as any text from outside.
    const char *name = SDL_JoystickName(0);
    printf("Gamepad: %s\n", terminal_safe(name != NULL ? name : "").c_str());
}

void reset_gamepad(void)
{
    hat_held = 0;
    stick_held = 0;
}

// The pad's presses join the event queue as the keys they stand for, so
// that the frame handles them like the keyboard's and a demo keeps them as
// keys (it plays back the same whatever pad, or none, is plugged in).
static void send_key(SDLKey key, bool down)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

static void hold(unsigned &source, unsigned now)
{
    unsigned before = hat_held | stick_held;
    source = now;
    unsigned after = hat_held | stick_held;
    for (const auto &arrow : ARROWS) {
        if ((after & arrow.bit) && !(before & arrow.bit))
            send_key(bound_key(arrow.action), true);
        else if (!(after & arrow.bit) && (before & arrow.bit))
            send_key(bound_key(arrow.action), false);
    }
}

static unsigned hat_directions(Uint8 value)
{
    unsigned dirs = 0;
    if (value & SDL_HAT_LEFT)
        dirs |= DIR_LEFT;
    if (value & SDL_HAT_RIGHT)
        dirs |= DIR_RIGHT;
    if (value & SDL_HAT_UP)
        dirs |= DIR_UP;
    if (value & SDL_HAT_DOWN)
        dirs |= DIR_DOWN;
    return dirs;
}

// Axis 0 leans left and right, axis 1 up and down; the others (a second
// stick, triggers) are not used.
static void move_stick(Uint8 axis, Sint16 value)
{
    unsigned negative = axis == 0 ? DIR_LEFT : DIR_UP;
    unsigned positive = axis == 0 ? DIR_RIGHT : DIR_DOWN;
    unsigned dirs = stick_held & ~(negative | positive);
    if (value < -STICK_DEAD_ZONE)
        dirs |= negative;
    else if (value > STICK_DEAD_ZONE)
        dirs |= positive;
    hold(stick_held, dirs);
}

// As the key of the slot before or after the selected one.
static void step_book_slot(int step)
{
    int slot = ((player.slot + step) % BOOK_SLOTS + BOOK_SLOTS) % BOOK_SLOTS;
    SDLKey key = bound_key((PlayAction)(ACTION_BOOK_1 + slot));
    send_key(key, true);
    send_key(key, false);
}

static void press_button(Uint8 button, bool down)
{
    const PadButtons &b = settings.pad;
    const struct {
        int button;
        SDLKey key;
    } keys[] = {{b.cast, bound_key(ACTION_CAST)},
                {b.start, SDLK_RETURN},
                {b.back, SDLK_ESCAPE},
                {b.options, SDLK_o}};
    for (const auto &k : keys) {
        if (k.button != button)
            continue;
        send_key(k.key, down);
    }
    if (down && button == b.prev_book)
        step_book_slot(-1);
    if (down && button == b.next_book)
        step_book_slot(1);
}

bool gamepad_event(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.which == 0 && event.jaxis.axis < 2)
            move_stick(event.jaxis.axis, event.jaxis.value);
        return true;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == 0 && event.jhat.hat == 0)
            hold(hat_held, hat_directions(event.jhat.value));
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which == 0)
            press_button(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        return true;
    case SDL_JOYBALLMOTION: return true;
    default: return false;
    }
}
