// What the game asks of the GL context in use: whether it has an extension,
// and things made in it once.
#pragma once
#include <GL/gl.h>
#include <cstring>

#include "media/video.h"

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

// Something made once in each GL context, and made again in the next one
// (gl_context_serial): ready() makes it where not yet made, and tells
// whether it could be.
struct MadePerContext {
    int made_in = -1;
    bool usable = false;

    bool ready(bool (*make)(void))
    {
        if (made_in != gl_context_serial) {
            made_in = gl_context_serial;
            usable = make();
        }
        return usable;
    }
};
