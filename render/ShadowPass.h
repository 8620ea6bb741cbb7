#pragma once
// Draws the blob shadows in one instanced call, over the ground and under everything standing on it.
#include <string>
#include <vector>

#include "render/BlobShadows.h"
#include "render/Gl.h"
#include "engine/math/Mat4.h"
#include "render/Shader.h"

namespace ft::render {

class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    bool init(std::string* error);
    // Returns the number of draw calls made.
    int draw(const std::vector<BlobShadow>& shadows, const Mat4& viewProj);

private:
    ShaderProgram shader_;
    GLuint vao_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    GLint uViewProj_ = -1, uShadowColor_ = -1;
    std::vector<float> data_;
};

}  // namespace ft::render
