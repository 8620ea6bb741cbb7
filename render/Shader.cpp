/*
 * Turns GLSL bodies into a linked GL program. ShaderProgram::build sends both stages through
 * compile, which puts the version line and the caller's defines in front of the body, then links
 * them and replaces the held program only after linking has succeeded. A failed build deletes the
 * objects it made and leaves the earlier program in use. A GL context must be current for building
 * and for destroying a built program.
 */
#include "render/Shader.h"

#include <vector>

namespace ft::render {
namespace {

GLuint compile(GLenum type, const std::string& defines, const char* source, const char* label, std::string* error) {
    const char* parts[3] = {FT_GLSL_VERSION, defines.c_str(), source};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log; one zeroed char at least
    // keeps log.data() a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error)
        *error = std::string(label) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                 " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const char* label, const std::string& defines, const char* vertexSource,
                          const char* fragmentSource, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, defines, vertexSource, label, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragmentSource, label, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string(label) + " shader program does not link: " + log;
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

}  // namespace ft::render
