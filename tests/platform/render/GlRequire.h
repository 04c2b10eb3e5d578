#pragma once

#include "platform/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Skips (with the reason) only on a machine without a GL driver; in CI, where setup installs
// Mesa, a missing driver is a failure.
#define GL_TEST_REQUIRE_RENDERER(renderer)                                                                  \
    do {                                                                                                 \
        if (!(renderer)) {                                                                               \
            if (std::getenv("CI")) FAIL() << "no OpenGL driver in CI: " << Platform::GlRenderer::LastError(); \
            GTEST_SKIP() << "no OpenGL driver here: " << Platform::GlRenderer::LastError();             \
        }                                                                                                \
    } while (0)
