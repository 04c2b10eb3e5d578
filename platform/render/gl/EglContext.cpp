/*
 * Opens an EGL display and makes an OpenGL context current on it with no surface. Create runs in a
 * fixed order: display, API binding, config, context, then MakeCurrent. Each failing step fills
 * the error text and returns null, and the destructor of the partly built object undoes what was
 * reached.
 */
#include "platform/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace Platform {
namespace {

bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr) return false;
    std::size_t n = std::strlen(name);
    // Only whole names count, so a name that is merely the start of a longer extension is passed
    // over and the search resumes after it. Testing p == list first keeps p[-1] inside the string.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay OpenDisplay()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A surfaceless display that fails to initialize is not fatal; the default display is
        // tried next.
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

std::string EglError(const char* what)
{
    char code[32];
    // eglGetError reports the latest EGL call and resets the code, so callers build this text
    // before cleanup makes further EGL calls.
    std::snprintf(code, sizeof code, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
    return what + std::string(code);
}

} // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error)
{
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = EglError("no EGL display could be opened: is Mesa's EGL driver (libegl-mesa0) installed?");
        return nullptr;
    }
    std::unique_ptr<EglContext> context(new EglContext());
    // Stored at once so that the early returns below terminate the display through the destructor.
    context->m_display = display;
    // The bound API decides what kind of context eglCreateContext makes, so this must come first.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("EGL has no desktop OpenGL");
        return nullptr;
    }
    // A surface type of 0 lifts EGL's default demand for window support, which a display without
    // windows may not meet.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                       EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // With no matching config the context is requested without one, and eglCreateContext decides
    // whether that works.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (ctx == EGL_NO_CONTEXT) {
        error = EglError("no OpenGL 3.3 core context could be made");
        return nullptr;
    }
    context->m_context = ctx;
    if (!context->MakeCurrent()) {
        error = EglError("the OpenGL context could not be made current without a surface");
        return nullptr;
    }
    return context;
}

EglContext::~EglContext()
{
    if (m_display == nullptr) return;
    // The context is released first, because EGL postpones destroying one that is still current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != nullptr) eglDestroyContext(m_display, m_context);
    eglTerminate(m_display);
}

bool EglContext::MakeCurrent() { return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE; }

} // namespace Platform
