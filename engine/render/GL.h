#pragma once
// The one place GL comes from: OpenGL ES 3.0 entry points through libepoxy.
#include <epoxy/gl.h>
