#pragma once
// Draws a list of quads (text, sprites, rounded shapes, ribbons) in one call with premultiplied alpha.
#include <string>

#include "render/Gl.h"
#include "engine/math/Mat4.h"
#include "render/QuadGeometry.h"
#include "render/Shader.h"

namespace ft::render {

class QuadPass {
public:
    QuadPass() = default;
    QuadPass(const QuadPass&) = delete;
    QuadPass& operator=(const QuadPass&) = delete;
    ~QuadPass();

    // Uploads the two atlases the quads sample.
    bool init(const SpriteAtlas& sprites, const Font& font, std::string* error);
    // Returns the number of draw calls made.
    int draw(const QuadList& quads, const Mat4& matrix);

private:
    ShaderProgram shader_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
    GLint uMatrix_ = -1;
    std::size_t indexCapacity_ = 0;  // quads the index buffer covers
};

}  // namespace ft::render
