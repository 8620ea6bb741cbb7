#pragma once
// Compiles and links one shader program from sources written without a version line.
#include <string>

#include "render/Gl.h"

namespace ft::render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // `defines` goes after the version line of both stages. On failure returns false and puts the
    // compiler's log, named by `label`, in `error`.
    bool build(const char* label, const std::string& defines, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace ft::render
