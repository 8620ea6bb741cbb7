/*
 * Checks the generated meshes: index lists, normals, winding, bounds and painted parts. Each test
 * calls buildMesh afresh and looks at the returned vertices, indices or bounds, so no state passes
 * between them. Winding is tested twice, once in model space against the normals and once on
 * screen through the camera maths, because the two must agree for culling to keep the near faces.
 */
#include <gtest/gtest.h>

#include "render/CameraMath.h"
#include "render/Meshes.h"

namespace ft::render {
namespace {

TEST(Meshes, EveryKindIsAListOfWellWoundTriangles) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshData mesh = buildMesh(static_cast<MeshKind>(k));
        SCOPED_TRACE(k);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Fatal on failure, because the triangle loop below uses these indices to look up
        // vertices.
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(v.normal.length(), 1.0f, 1e-3f);
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[t]];
            const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
            // The cross product must point to the same side as the stored normal; a triangle with
            // no area gives 0 and fails as well.
            Vec3 n = cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(dot(n, a.normal), 0) << "triangle " << t / 3 << " is wound against its normal";
        }
    }
}

TEST(Meshes, FacesTowardsTheCameraTurnClockwiseOnScreen) {
    // The renderer culls counter-clockwise triangles; a box seen from any side must keep its near faces.
    MeshData box = buildMesh(MeshKind::Box);
    for (float yaw : {0.0f, 70.0f, 200.0f}) {
        RenderCamera cam;
        cam.rotation = Quat::euler(40, yaw, 0);
        // Backs the camera off 5 units against its view direction, so the box at the origin stays
        // in the centre of the picture.
        cam.position = Vec3{} - cam.rotation.forward() * 5.0f;
        int front = 0;
        for (std::size_t t = 0; t < box.indices.size(); t += 3) {
            Vec3 p[3];
            for (int i = 0; i < 3; ++i) p[i] = box.vertices[box.indices[t + static_cast<std::size_t>(i)]].position;
            Vec3 normal = box.vertices[box.indices[t]].normal;
            // Faces turned away are skipped, as they appear with the opposite winding.
            if (dot(normal, cam.position - p[0]) <= 0) continue;
            Vec2 s[3];
            for (int i = 0; i < 3; ++i) s[i] = worldToScreen(cam, p[i]).pixel;
            // Pixel y points up, so a clockwise triangle has a negative signed area.
            float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            // Pixels (0,0), (0,1), (1,0) turn clockwise and give 0 * 0 - 1 * 1 = -1.
            EXPECT_LT(area, 0) << "yaw " << yaw;
            ++front;
        }
        // At yaw 0 the camera sees just two faces of the box, each made of at least two triangles;
        // the other yaws show a third.
        EXPECT_GE(front, 4);
    }
}

TEST(Meshes, UnitPrimitivesHaveTheirDocumentedSize) {
    struct Case {
        MeshKind kind;
        Vec3 min, max;
    };
    const Case cases[] = {
        {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {MeshKind::Building, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        // The bounds checked are those buildMesh reports, not ones recomputed from the vertices.
        MeshData m = buildMesh(c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        for (int a = 0; a < 3; ++a) {
            const float* lo = &m.boundsMin.x;
            const float* hi = &m.boundsMax.x;
            EXPECT_NEAR(lo[a], (&c.min.x)[a], 0.02f);
            EXPECT_NEAR(hi[a], (&c.max.x)[a], 0.02f);
        }
    }
}

TEST(Meshes, CarClassesHaveDistinctShapesAndStandOnTheGround) {
    MeshData taxi = buildMesh(MeshKind::CarTaxi), van = buildMesh(MeshKind::CarVan), bus = buildMesh(MeshKind::CarBus);
    // Cars run along z, so that axis gives the length.
    auto length = [](const MeshData& m) { return m.boundsMax.z - m.boundsMin.z; };
    auto height = [](const MeshData& m) { return m.boundsMax.y - m.boundsMin.y; };
    EXPECT_GT(length(bus), 1.8f * length(taxi));
    EXPECT_GT(length(van), length(taxi));
    EXPECT_GT(height(van), height(taxi) + 0.3f);
    EXPECT_GT(height(bus), height(van));
    for (const MeshData* m : {&taxi, &van, &bus}) EXPECT_NEAR(m->boundsMin.y, 0, 0.01f);
    // Headlights in front: the taxi's +z end carries the light-coloured fixed paint.
    bool headlightAtFront = false;
    for (const MeshVertex& v : taxi.vertices)
        if (v.paint == static_cast<float>(Paint::Fixed) && v.color.z > 0.6f && v.color.x > 0.95f && v.position.z > 2)
            headlightAtFront = true;
    EXPECT_TRUE(headlightAtFront);
}

TEST(Meshes, DetailColourPaintsTheDocumentedParts) {
    auto detailCentroid = [](MeshKind kind, bool* found) {
        MeshData m = buildMesh(kind);
        // An average over vertices, not over surface, so finely divided parts weigh more.
        Vec3 sum;
        int n = 0;
        for (const MeshVertex& v : m.vertices)
            if (v.paint == static_cast<float>(Paint::Detail)) {
                sum += v.position;
                ++n;
            }
        *found = n > 0;
        // Without a detail vertex the result is the zero vector, which would pass the person's
        // test of y below 0.9; found catches that.
        return n ? sum / static_cast<float>(n) : Vec3{};
    };
    bool found = false;
    EXPECT_GT(detailCentroid(MeshKind::CarTaxi, &found).y, 1.5f);  // the roof sign
    EXPECT_TRUE(found);
    EXPECT_LT(detailCentroid(MeshKind::Person, &found).y, 0.9f);  // the trousers
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ft::render
