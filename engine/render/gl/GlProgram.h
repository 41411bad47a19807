#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace haulage::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `es` picks the OpenGL ES 3.0 header; `defines` go after it ("#define LIT\n").
    bool Build(const char* vertex, const char* fragment, bool es, const std::string& defines, std::string* error);
    GLuint id() const { return id_; }
    // -1 when the program has no such (active) uniform.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::vector<std::pair<std::string, GLint>> cache_;
};

}  // namespace haulage::gl
