#pragma once

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

#include <map>
#include <string>

namespace Platform {

// A linked vertex and fragment shader pair with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links, with `defines` ("#define LIT\n" ...) put after each source's version
    // line; false with the driver's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error, const std::string& defines = {});
    void Use() const;
    unsigned Id() const { return m_program; }

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vec2& value);
    void Set(const char* name, const Vec3& value);
    void Set(const char* name, const Vec4& value);
    void Set(const char* name, const Color& value);
    void Set(const char* name, const Mat4& value);
    void SetArray(const char* name, const Vec4* values, int count);

private:
    int Location(const char* name);

    unsigned m_program = 0;
    std::map<std::string, int, std::less<>> m_locations;
};

} // namespace Platform
