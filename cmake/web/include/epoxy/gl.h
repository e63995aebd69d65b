// The web build's answer to libepoxy's header: OpenGL ES 3.0, which is what
// WebGL 2 offers, straight from Emscripten (no loader is needed there).
#pragma once

#include <GLES3/gl3.h>

// A browser's WebGL is never desktop OpenGL.
inline bool epoxy_is_desktop_gl() { return false; }
