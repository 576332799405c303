#pragma once
// The graphics API the renderer speaks: OpenGL ES 3.0, which is also what WebGL 2 offers. On a
// desktop whose driver gives no ES context, a 3.3 core context takes the same calls.
#include <GLES3/gl3.h>
