/*
 * Translates key symbols to file numbers and back through one table that both directions search,
 * so a single row serves writing and reading alike.
 */
#include "app/key_numbers.h"

#include <SDL.h>

// Keys above the characters whose SDL 1.2 numbers the browser's SDL does not
// share; every other key keeps its number.
struct NamedKey {
    int sym;
    uint16_t file;
};
// Under SDL 1.2 both columns are equal, so the lookup changes nothing there.
static const NamedKey NAMED_KEYS[] = {
    {SDLK_UP, 273},     {SDLK_DOWN, 274},     {SDLK_RIGHT, 275},    {SDLK_LEFT, 276},
    {SDLK_INSERT, 277}, {SDLK_HOME, 278},     {SDLK_END, 279},      {SDLK_PAGEUP, 280},
    {SDLK_PAGEDOWN, 281}, {SDLK_F1, 282},     {SDLK_F2, 283},       {SDLK_F3, 284},
    {SDLK_F4, 285},     {SDLK_F5, 286},       {SDLK_F6, 287},       {SDLK_F7, 288},
    {SDLK_F8, 289},     {SDLK_F9, 290},       {SDLK_F10, 291},      {SDLK_F11, 292},
    {SDLK_F12, 293},    {SDLK_CAPSLOCK, 301}, {SDLK_RSHIFT, 303},   {SDLK_LSHIFT, 304},
    {SDLK_RCTRL, 305},  {SDLK_LCTRL, 306},    {SDLK_RALT, 307},     {SDLK_LALT, 308},
};
static const int FIRST_NAMED_KEY = 256;

uint16_t key_to_file(int sym)
{
    if (sym >= 0 && sym < FIRST_NAMED_KEY)
        return (uint16_t)sym;
    // The table comes before the limit test below, which would turn a listed key with a large
    // symbol into 0.
    for (const NamedKey &k : NAMED_KEYS)
        if (k.sym == sym)
            return k.file;
    return sym < KEY_NUMBER_LIMIT ? (uint16_t)sym : 0;
}

int key_from_file(uint16_t file)
{
    // 273 gives this platform's SDLK_UP, while an unlisted number such as 300 comes back
    // unchanged.
    if (file >= FIRST_NAMED_KEY)
        for (const NamedKey &k : NAMED_KEYS)
            if (k.file == file)
                return k.sym;
    return file;
}

