#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.
#include "engine/render/GL.h"

#include <map>
#include <string>

namespace rs {

class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // Compiles and links; on failure returns false with the compiler's log in `error`. `defines`
    // ("#define X 1\n" lines) go right after each source's #version line, for variants of one source.
    bool Build(const char* name, const char* vertex, const char* fragment, std::string& error,
               const std::string& defines = {});
    void Use() const { glUseProgram(program_); }
    GLint operator[](const char* uniform);  // -1 when the linker dropped it
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
    std::map<std::string, GLint> locations_;
};

namespace Shaders {
extern const char* kMeshVS;
extern const char* kMeshFS;
extern const char* kShadowVS;
extern const char* kShadowFS;
extern const char* kParticleVS;
extern const char* kParticleFS;
extern const char* kUiVS;
extern const char* kUiFS;
}  // namespace Shaders

}  // namespace rs
