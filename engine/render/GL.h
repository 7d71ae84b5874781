#pragma once
// The one place GL comes from: OpenGL ES 3.0 entry points through libepoxy (WebGL 2 on the web).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2: the browser is the loader
#else
#include <epoxy/gl.h>
#endif
