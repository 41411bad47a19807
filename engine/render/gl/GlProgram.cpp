/*
 * Compiles a vertex and a fragment shader under one shared version header, links them and keeps
 * the program name in id_. Build goes first, once per object; Uniform then asks GL once per name
 * and remembers the answer, misses included. The destructor deletes the program, so the GL context
 * must still be current.
 */
#include "engine/render/gl/GlProgram.h"

#include <fmt/format.h>

namespace haulage::gl {
namespace {

GLuint Compile(GLenum type, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = fmt::format("{} shader: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertex, const char* fragment, bool es, const std::string& defines, std::string* error) {
    // GLSL wants #version before anything else, so the defines and the shader text follow it.
    std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                          : "#version 330 core\n";
    head += defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are still attached, so GL just marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error) *error = fmt::format("link: {}", log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    for (const auto& [n, loc] : cache_)
        if (n == name) return loc;
    GLint loc = glGetUniformLocation(id_, name);
    cache_.emplace_back(name, loc);
    return loc;
}

}  // namespace haulage::gl
