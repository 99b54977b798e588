// What the game asks of the GL context in use: whether it has an extension,
// and things made in it once.
#pragma once
#include <GL/gl.h>
#include <cstring>

// Whether the GL context in use names an extension in its list.
inline bool gl_has_extension(const char *name)
{
    const char *list = (const char *)glGetString(GL_EXTENSIONS);
    size_t length = strlen(name);
    for (const char *at = list; at != NULL && (at = strstr(at, name)) != NULL; at += length) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// Something made once in a GL context: ready() makes it the first time and
// tells whether it could be. It lives in the window's MadeInContext
// (media/game_window.h), which a new context starts afresh, so the next context
// makes it again.
struct MadeOnce {
    bool tried = false;
    bool usable = false;

    bool ready(bool (*make)(void))
    {
        if (!tried) {
            tried = true;
            usable = make();
        }
        return usable;
    }
};
