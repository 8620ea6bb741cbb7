#pragma once
// The one place that picks the OpenGL flavour: ES 3.0 (WebGL2, or desktop with FT_GLES) or 3.3 core.
// Only the common subset of the two is used, so the same code and shaders serve both.
#if defined(__EMSCRIPTEN__) || defined(FT_GLES)
#include <GLES3/gl3.h>
#define FT_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#define FT_GLSL_VERSION "#version 330 core\n"
#endif
