#pragma once

#include <memory>
#include <string>

namespace Platform {

// An OpenGL 3.3 core context without a window, through EGL: Mesa's surfaceless platform first
// (works with no display and no GPU, on llvmpipe), else the default display. Drawing goes to
// framebuffer objects.
class EglContext {
public:
    // The context made current, or null with the reason in `error`.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent();

private:
    EglContext() = default;
    void* m_display = nullptr;
    void* m_context = nullptr;
};

} // namespace Platform
