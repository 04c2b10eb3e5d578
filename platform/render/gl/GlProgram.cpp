/*
 * Compiles a vertex and a fragment shader, links them into a program and sets its uniforms by
 * name. Build must succeed before the rest is useful, and Use must come before Set, since the
 * glUniform calls write to the program in use. Location remembers each looked-up name, so repeated
 * sets avoid asking the driver again.
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/render/gl/GlApi.h"

#include <vector>

namespace Platform {
namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& defines, std::string& error)
{
    std::string text = source;
    std::size_t line = text.find('\n');
    // GLSL wants #version ahead of other code, so the defines go after the first line: with
    // "#version 330" and a newline they start at index 13. A source without a newline gets them at
    // its end.
    text.insert(line == std::string::npos ? text.size() : line + 1, defines);
    const char* all = text.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &all, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so log.data() is a valid empty string when the driver has
    // no log.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram()
{
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error, const std::string& defines)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
    if (!fs) {
        // The vertex shader has no owner yet, so it must be deleted here or it would leak.
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Deleting an attached shader only marks it; GL frees it once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(m_program);
    // Zero stops the destructor from deleting the same program again.
    m_program = 0;
    return false;
}

void GlProgram::Use() const { glUseProgram(m_program); }

int GlProgram::Location(const char* name)
{
    auto it = m_locations.find(name);
    if (it != m_locations.end()) return it->second;
    int location = glGetUniformLocation(m_program, name);
    // A name the program lacks is stored as -1, which glUniform calls silently ignore, so setting
    // an unused uniform does nothing.
    m_locations.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const Vec2& v) { glUniform2f(Location(name), v.x, v.y); }
void GlProgram::Set(const char* name, const Vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, const Vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m); }
void GlProgram::SetArray(const char* name, const Vec4* values, int count)
{
    // Reads count × 4 consecutive floats from the first x, so 3 vectors take 12; values must hold
    // at least count entries.
    glUniform4fv(Location(name), count, &values[0].x);
}

} // namespace Platform
