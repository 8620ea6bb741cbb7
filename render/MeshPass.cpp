/*
 * Draws a frame's mesh instances with instanced GL calls. Once, at init, the models of the mesh
 * kinds are joined into one static vertex and index buffer, and a range and bounds are kept per
 * kind. Each frame, prepare culls and sorts the instances, packs them into a flat float array and
 * splits that array into batches of neighbours with the same kind. The two draw calls then walk
 * those batches, so prepare has to run before them, and opaque goes before transparent so that
 * see-through meshes blend over what is already there.
 */
#include "render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "render/Shaders.h"

namespace ft::render {
namespace {

// Has to equal the floats writeInstance appends and the sum of `sizes` in drawBatches (3 + 4 + 3 +
// 4 + 4 = 18), since the 72-byte stride comes from it.
constexpr int kInstanceFloats = 18;  // position 3, rotation 4, scale 3, colour 4, detail 4

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void writeInstance(std::vector<float>& out, const MeshInstance& m) {
    Quat q = m.rotation.normalized();
    Color d = m.detail.value_or(defaultDetailColor(m.kind));
    out.insert(out.end(), {m.position.x, m.position.y, m.position.z, q.x, q.y, q.z, q.w, m.scale.x, m.scale.y,
                           m.scale.z, m.color.r, m.color.g, m.color.b, m.color.a, d.r, d.g, d.b, d.a});
}

}  // namespace

// Needs the GL context to be current still. GL ignores the name 0, which these fields hold until
// init creates the objects.
MeshPass::~MeshPass() {
    GLuint buffers[3] = {vertexBuffer_, indexBuffer_, instanceBuffer_};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &vao_);
}

bool MeshPass::init(std::string* error) {
    // The index doubles as the PATTERN value and the Pattern enum value, because drawBatches picks
    // the program by surfacePattern. A failed build returns before any buffer exists.
    for (int i = 0; i < kPatternCount; ++i) {
        Program& p = programs_[static_cast<std::size_t>(i)];
        std::string defines = "#define PATTERN " + std::to_string(i) + "\n" + shaders::kMeshVarying;
        if (!p.shader.build("mesh", defines, shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
        p.viewProj = p.shader.uniform("uViewProj");
        p.baseY = p.shader.uniform("uBaseY");
        p.toLight = p.shader.uniform("uToLight");
        p.lightColor = p.shader.uniform("uLightColor");
        p.sky = p.shader.uniform("uSky");
        p.ground = p.shader.uniform("uGround");
        p.contact = p.shader.uniform("uContact");
    }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshData mesh = buildMesh(static_cast<MeshKind>(k));
        auto base = static_cast<std::uint32_t>(vertices.size());
        // Taken before this mesh's indices are appended, so the current size is where its range
        // starts.
        ranges_[static_cast<std::size_t>(k)] = {static_cast<GLsizei>(indices.size()),
                                                static_cast<GLsizei>(mesh.indices.size())};
        bounds_[static_cast<std::size_t>(k)] = {mesh.boundsMin, mesh.boundsMax};
        vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        // Mesh indices count from 0, so they are shifted past the vertices already stored: after a
        // first mesh of 24 vertices, index 0 of the second becomes 24.
        for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
    }

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    instanceBuffer_ = buffers[2];
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is recorded in the bound vertex array, which is why drawBatches
    // never binds it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, paint)));
    // Locations 4 to 8 advance once per instance. Their pointers are left to drawBatches, as they
    // differ for each batch.
    for (GLuint loc = 4; loc <= 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return true;
}

void MeshPass::prepare(const std::vector<MeshInstance>& meshes, Vec3 cameraPosition, const Frustum& view) {
    batches_.clear();
    instanceData_.clear();
    std::vector<std::size_t> opaque, clear;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& m = meshes[i];
        // The kind check also keeps the lookups into bounds_ and ranges_ within their arrays.
        if (m.kind >= MeshKind::Count || m.color.a <= 0) continue;
        // Most of the town lies outside a phone's view, and software GL pays for every vertex.
        const MeshBounds& b = bounds_[static_cast<std::size_t>(m.kind)];
        Vec3 scale{std::abs(m.scale.x), std::abs(m.scale.y), std::abs(m.scale.z)};
        // The signed scale moves the centre correctly for mirrored instances, while the radius
        // needs absolute sizes. The sphere around the box holds under any rotation: bounds (-0.5,
        // 0, -0.5) to (0.5, 1, 0.5) scaled by (4, 10, 4) give a centre 5 up the object's own y and
        // a radius of about 5.74.
        Vec3 centre = m.position + m.rotation.normalized() * mul((b.min + b.max) * 0.5f, m.scale);
        if (view.outside(centre, (mul(b.max - b.min, scale) * 0.5f).length())) continue;
        (m.color.a < 0.999f ? clear : opaque).push_back(i);
    }
    // Standing objects first, then the ground from its top layer down, so that depth testing rejects
    // hidden ground early instead of shading it several times over (fill rate is what phones lack).
    auto rank = [&](std::size_t i) {
        MeshKind k = meshes[i].kind;
        return isFlatKind(k) ? (k == MeshKind::Plane ? 2 : 1) : 0;
    };
    std::stable_sort(opaque.begin(), opaque.end(), [&](std::size_t a, std::size_t b) {
        // Sorting by kind within a rank leaves each opaque kind in one run, hence one batch.
        // Height decides only between flat instances of the same kind.
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (meshes[a].kind != meshes[b].kind) return meshes[a].kind < meshes[b].kind;
        return rank(a) > 0 && meshes[a].position.y > meshes[b].position.y;
    });
    // Squared distance gives the same order without a square root.
    auto far = [&](std::size_t i) { return (meshes[i].position - cameraPosition).lengthSquared(); };
    std::stable_sort(clear.begin(), clear.end(), [&](std::size_t a, std::size_t b) { return far(a) > far(b); });
    int instance = 0;
    for (const auto* list : {&opaque, &clear})
        for (std::size_t i : *list) {
            const MeshInstance& m = meshes[i];
            bool transparent = list == &clear;
            // Only neighbours merge, so the far-to-near order survives: see-through Box, Box,
            // Tree, Box become three batches.
            if (batches_.empty() || batches_.back().kind != m.kind || batches_.back().transparent != transparent)
                batches_.push_back({m.kind, instance, 0, transparent});
            ++batches_.back().count;
            writeInstance(instanceData_, m);
            ++instance;
        }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
}

// Counts opaque and see-through batches together, after culling.
int MeshPass::triangles() const {
    int sum = 0;
    for (const Batch& b : batches_) sum += ranges_[static_cast<std::size_t>(b.kind)].indexCount / 3 * b.count;
    return sum;
}

int MeshPass::drawOpaque(const Mat4& viewProj, const DirectionalLight& light) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawBatches(false, viewProj, light);
}

int MeshPass::drawTransparent(const Mat4& viewProj, const DirectionalLight& light) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are still depth tested but leave no depth, so they don't hide one
    // another. Writing is turned back on afterwards because the mask also governs clearing the
    // depth buffer.
    glDepthMask(GL_FALSE);
    int calls = drawBatches(true, viewProj, light);
    glDepthMask(GL_TRUE);
    return calls;
}

void MeshPass::setFrameUniforms(const Program& p, const Mat4& viewProj, const DirectionalLight& light) const {
    // glUniform calls act on the program in use, so this comes first.
    p.shader.use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    // The light's direction is the way it travels; the shader gets the opposite, from surface to
    // light.
    Vec3 toLight = -light.direction.normalized();
    glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
    float li = light.intensity, ai = light.ambientIntensity;
    glUniform3f(p.lightColor, light.color.r * li, light.color.g * li, light.color.b * li);
    glUniform3f(p.sky, light.skyAmbient.r * ai, light.skyAmbient.g * ai, light.skyAmbient.b * ai);
    glUniform3f(p.ground, light.groundAmbient.r * ai, light.groundAmbient.g * ai, light.groundAmbient.b * ai);
}

int MeshPass::drawBatches(bool transparent, const Mat4& viewProj, const DirectionalLight& light) {
    int calls = 0;
    // Uniform values belong to each program, so all variants are set up before the batches switch
    // between them.
    for (const Program& p : programs_) setFrameUniforms(p, viewProj, light);
    glBindVertexArray(vao_);
    // glVertexAttribPointer takes its source from the buffer bound here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    const int sizes[5] = {3, 4, 3, 4, 4};
    for (const Batch& batch : batches_) {
        if (batch.transparent != transparent) continue;
        auto k = static_cast<std::size_t>(batch.kind);
        // No base-instance draw in GLES 3.0: point the instance attributes at this batch instead.
        std::size_t offset = static_cast<std::size_t>(batch.firstInstance) * static_cast<std::size_t>(stride);
        // For firstInstance 5 the offset starts at 5 * 72 = 360, so position is read at 360,
        // rotation at 372, scale at 388, colour at 400 and detail at 416.
        for (GLuint a = 0; a < 5; ++a) {
            glVertexAttribPointer(4 + a, sizes[a], GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
            offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
        }
        const Program& p = programs_[static_cast<std::size_t>(surfacePattern(batch.kind))];
        p.shader.use();
        // The model's lowest y before the instance's scale and position are applied.
        glUniform1f(p.baseY, bounds_[k].min.y);
        glUniform1f(p.contact, isFlatKind(batch.kind) ? 0.0f : 1.0f);
        glDrawElementsInstanced(GL_TRIANGLES, ranges_[k].indexCount, GL_UNSIGNED_INT,
                                byteOffset(static_cast<std::size_t>(ranges_[k].firstIndex) * sizeof(std::uint32_t)),
                                batch.count);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace ft::render
