// Whether the GL context in use names an extension in its list.
#pragma once
#include <GL/gl.h>
#include <cstring>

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
