#pragma once
// Draws mesh instances with one instanced call per mesh kind: every model lives in one shared buffer.
#include <array>
#include <string>
#include <vector>

#include "render/BlobShadows.h"
#include "render/CameraMath.h"
#include "render/DrawList.h"
#include "render/Gl.h"
#include "render/Meshes.h"
#include "engine/math/Mat4.h"
#include "render/Shader.h"

namespace ft::render {

class MeshPass {
public:
    MeshPass() = default;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    bool init(std::string* error);
    const std::array<MeshBounds, kMeshKindCount>& bounds() const { return bounds_; }

    // Streams this frame's instances that the view can see: opaque ones grouped by kind, see-through
    // ones far to near.
    void prepare(const std::vector<MeshInstance>& meshes, Vec3 cameraPosition, const Frustum& view);
    // Returns the number of draw calls made.
    int drawOpaque(const Mat4& viewProj, const DirectionalLight& light);
    int drawTransparent(const Mat4& viewProj, const DirectionalLight& light);
    // Triangles of the instances prepared.
    int triangles() const;

private:
    struct Range {
        GLsizei firstIndex = 0, indexCount = 0;
    };
    struct Batch {
        MeshKind kind;
        int firstInstance, count;
        bool transparent;
    };
    // One compiled variant of the mesh shader per surface pattern, with its uniforms.
    struct Program {
        ShaderProgram shader;
        GLint viewProj = -1, baseY = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1, contact = -1;
    };
    int drawBatches(bool transparent, const Mat4& viewProj, const DirectionalLight& light);
    void setFrameUniforms(const Program& p, const Mat4& viewProj, const DirectionalLight& light) const;

    std::array<Program, kPatternCount> programs_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    std::array<Range, kMeshKindCount> ranges_{};
    std::array<MeshBounds, kMeshKindCount> bounds_{};
    std::vector<float> instanceData_;
    std::vector<Batch> batches_;
};

}  // namespace ft::render
