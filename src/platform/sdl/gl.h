#pragma once
// OpenGL entry points for the renderer (3.3 core, using only what GLES 3
// also has). Functions come from libGL's exported prototypes; in the browser
// from WebGL2 through Emscripten's GLES 3 headers.
// Threading: only the thread that owns the GL context (the main thread).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
