/*
 * Uploads the sprite and font atlases once, then draws a whole list of quads with one shader and
 * one indexed draw call. init must succeed before draw, and both need a current GL context. The
 * vertex array made in init remembers the attribute layout and the index buffer, so draw only
 * binds it and refills the buffers. Vertices are sent again on each draw, while the indices follow
 * a fixed pattern and are rebuilt only when a list outgrows them.
 */
#include "render/QuadPass.h"

#include <vector>

#include "render/Shaders.h"

namespace ft::render {
namespace {

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

GLuint makeTexture(GLenum format, int width, int height, const void* pixels, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // One-byte texels come in tightly packed rows. With GL's default alignment of 4, a row 30
    // texels wide would be read as 32 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

// GL ignores the name 0, so this also works when init never ran or stopped early.
QuadPass::~QuadPass() {
    GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    GLuint textures[2] = {spriteTexture_, fontTexture_};
    glDeleteTextures(2, textures);
    glDeleteVertexArrays(1, &vao_);
}

bool QuadPass::init(const SpriteAtlas& sprites, const Font& font, std::string* error) {
    if (!shader_.build("quad", "", shaders::kQuadVertex, shaders::kQuadFragment, error)) return false;
    uMatrix_ = shader_.uniform("uMatrix");
    shader_.use();
    // Samplers take texture unit numbers, which must match the units draw binds: sprites on 0,
    // font on 1.
    glUniform1i(shader_.uniform("uSprites"), 0);
    glUniform1i(shader_.uniform("uFont"), 1);
    spriteTexture_ = makeTexture(GL_RGBA, sprites.width(), sprites.height(), sprites.pixels().data(), true);
    // The distance field must not be mipmapped: averaging distances blurs the edge it encodes.
    fontTexture_ = makeTexture(GL_RED, font.atlasWidth(), font.atlasHeight(), font.atlas().data(), false);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The element buffer binding is stored in the bound vertex array, which is why draw never
    // binds it by name.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    struct Attribute {
        int size;
        std::size_t offset;
    };
    // The position in this table is the attribute location in the shader. The last two entries
    // each read four floats in a row, from mode to radius and from sweep to wide, so those fields
    // of QuadVertex must stay adjacent and in order.
    const Attribute attributes[6] = {{3, offsetof(QuadVertex, position)}, {2, offsetof(QuadVertex, uv)},
                                     {4, offsetof(QuadVertex, color)},    {2, offsetof(QuadVertex, local)},
                                     {4, offsetof(QuadVertex, mode)},     {4, offsetof(QuadVertex, sweep)}};
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, attributes[a].size, GL_FLOAT, GL_FALSE, stride, byteOffset(attributes[a].offset));
    }
    glBindVertexArray(0);
    return true;
}

int QuadPass::draw(const QuadList& quads, const Mat4& matrix) {
    std::size_t count = quads.quadCount();
    if (count == 0) return 0;
    glBindVertexArray(vao_);
    // Capacity doubles from 256, so 700 quads give 1024 and later lists up to that size reuse the
    // buffer.
    if (count > indexCapacity_) {
        std::size_t capacity = indexCapacity_ ? indexCapacity_ : 256;
        while (capacity < count) capacity *= 2;
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity * 6);
        for (std::uint32_t q = 0; q < capacity; ++q) {
            std::uint32_t b = q * 4;
            // The corners run round the quad, so both triangles share the diagonal from b to b +
            // 2. Quad 1 gives 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexCapacity_ = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.vertices().size() * sizeof(QuadVertex)),
                 quads.vertices().data(), GL_STREAM_DRAW);
    shader_.use();
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, matrix.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glEnable(GL_BLEND);
    // The source colour is already multiplied by its alpha, so it is added at full weight.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A placement may mirror its frame and so reverse the winding, and culling would drop such
    // quads.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace ft::render
