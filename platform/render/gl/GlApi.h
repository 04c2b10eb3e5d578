#pragma once

// OpenGL 3.3 core entry points, exported by the system's GL library (GLVND). Included only
// inside platform/render/gl/: GL types never leave this folder.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
