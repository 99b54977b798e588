/*
 * Starts the libraries and runs the game one frame at a time. start_up must have succeeded before
 * the first run_frame, which takes in the events and then updates and draws the screen that
 * screen_mode names. A negative result from a step is passed up as -1, and the caller ends the
 * game on it. frame_delay tells how long the caller should wait afterwards.
 */
#include "app/shell.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <GL/gl.h>
#include <cstdio>

#include "app/input.h"
#include "app/sounds.h"
#include "app/textures.h"
#include "play/play_update.h"
#include "render/font.h"
#include "render/menu.h"
#include "render/play_screen.h"

// run_frames goes on for as long as this is true.
bool running = true;
int32_t screen_mode = MODE_MENU;
SDL_Surface *screen;

void init_tables(void)
{
    init_glyph_table();
    clear_key_flags();
}

int init_video(void)
{
    SDL_WM_SetCaption("Quarnel", "");
    SDL_ShowCursor(SDL_DISABLE);
    // The attributes apply to the context SDL_SetVideoMode creates, so they have to come before
    // it; the gl calls further down need that context and come after.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    screen = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF);
    if (screen == NULL) {
        fprintf(stderr, "Failed to set video mode: %s\n", SDL_GetError());
        return -1;
    }
    glViewport(0, 0, screen->w, screen->h);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One unit per pixel, origin at the top-left, y growing downwards.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, (double)screen->w, (double)screen->h, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return 0;
}

int start_up(void)
{
    init_tables();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Failed to init sdl: %s\n", SDL_GetError());
        return -1;
    }
    printf("Initialized SDL\n");
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        fprintf(stderr, "Failed to initialize SDL_Image\n");
        return -1;
    }
    printf("Initialized SDL_Image\n");
    if (init_video() < 0)
        return -1;
    printf("Initialized video\n");
    // Textures need the GL context, so this follows init_video.
    if (load_textures() < 0)
        return -1;
    printf("Loaded textures\n");
    // The mixer is opened before load_sounds because SDL_mixer converts sounds to the open
    // device's format.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) {
        fprintf(stderr, "Mix_OpenAudio: %s\n", SDL_GetError());
        return -1;
    }
    load_sounds();
    printf("Loaded music\n");
    return 0;
}

static int run_mode(int32_t mode)
{
    switch (mode) {
    case MODE_MENU:
        // A change of screen_mode during the update shows from the next frame on: mode is a copy,
        // so this frame still draws the old screen.
        if (menu_update() < 0)
            return -1;
        return menu_draw();
    case MODE_PLAY:
        if (play_update() < 0)
            return -1;
        return play_draw();
    case MODE_INSTRUCTIONS:
        if (input.key_escape) {
            screen_mode = MODE_MENU;
            // Cleared so that the menu does not act on the same key press in the next frame.
            input.key_escape = false;
        }
        return instructions_draw();
    default:
        return 0;
    }
}

int run_frame(void)
{
    if (handle_events() < 0) {
        printf("handle_events() failed\n");
        return -1;
    }
    return run_mode(screen_mode) < 0 ? -1 : 0;
}

Uint32 frame_delay(Uint32 start, Uint32 now)
{
    // Unsigned difference: still the true elapsed time when the tick count wraps.
    Uint32 elapsed = now - start;
    // Compared before subtracting, as an unsigned difference would wrap to a huge wait. With 16 ms
    // frames, 5 ms elapsed gives 11, and 20 gives 0.
    return elapsed < FRAME_MS ? FRAME_MS - elapsed : 0;
}
