/*
 * Draws soft shadows as instances of one four-corner strip. init builds the shader and records the
 * vertex layout in the vertex array, and must succeed before draw is called. draw flattens the
 * shadows into data_, uploads them and issues a single call; data_ is kept between frames to reuse
 * its storage.
 */
#include "render/ShadowPass.h"

#include "render/Shaders.h"

namespace ft::render {
namespace {

// Must match the sizes in init, the order of values pushed in draw and the inputs of
// kShadowVertex.
constexpr int kShadowFloats = 10;  // centre 3, frame 4, shape 3

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

ShadowPass::~ShadowPass() {
    // GL ignores the name 0, so buffers never created need no check.
    GLuint buffers[2] = {cornerBuffer_, instanceBuffer_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao_);
}

bool ShadowPass::init(std::string* error) {
    if (!shader_.build("shadow", "", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    uViewProj_ = shader_.uniform("uViewProj");
    uShadowColor_ = shader_.uniform("uShadowColor");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    cornerBuffer_ = buffers[0];
    instanceBuffer_ = buffers[1];
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto stride = static_cast<GLsizei>(kShadowFloats * sizeof(float));
    const int sizes[3] = {3, 4, 3};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(1 + a);
        glVertexAttribPointer(1 + a, sizes[a], GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
        // Divisor 1 moves these attributes on once per instance, while the corner moves on per
        // vertex.
        glVertexAttribDivisor(1 + a, 1);
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    return true;
}

int ShadowPass::draw(const std::vector<BlobShadow>& shadows, const Mat4& viewProj) {
    if (shadows.empty()) return 0;
    data_.clear();
    for (const BlobShadow& s : shadows)
        data_.insert(data_.end(), {s.center.x, s.center.y, s.center.z, s.axisX.x, s.axisX.y, s.half.x, s.half.y,
                                   s.radius, s.softness, s.opacity});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
    shader_.use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(uShadowColor_, 0.10f, 0.12f, 0.24f);
    glEnable(GL_BLEND);
    // kShadowFragment has already multiplied colour by alpha, hence GL_ONE for the source.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes a shadow can't hide a later shadow that overlaps it.
    glDepthMask(GL_FALSE);
    // Seen from above the strip winds clockwise, which GL takes for a back face by default.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace ft::render
