/*
 * Checks which mesh instances get a shadow on the ground, and its size, heading and place. Every
 * test builds instances, passes them to blobShadows with a light and the bounds table, and
 * inspects the shadows that come back. The bounds come from the real meshes, so a change of mesh
 * proportions can break these tests too.
 */
#include <gtest/gtest.h>

#include "render/BlobShadows.h"
#include "render/Meshes.h"

namespace ft::render {
namespace {

// Entry k belongs to the MeshKind with value k.
std::array<MeshBounds, kMeshKindCount> allBounds() {
    std::array<MeshBounds, kMeshKindCount> b{};
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshData m = buildMesh(static_cast<MeshKind>(k));
        b[static_cast<std::size_t>(k)] = {m.boundsMin, m.boundsMax};
    }
    return b;
}

// Straight down, so a shadow's centre should stay under its object.
DirectionalLight overheadLight() {
    DirectionalLight l;
    l.direction = {0, -1, 0};
    return l;
}

// The first three entries drop out by kind, the next by its castShadow flag and the fifth by zero
// alpha, leaving the person.
TEST(BlobShadows, OnlyStandingVisibleObjectsCastThem) {
    std::vector<MeshInstance> meshes = {
        {.kind = MeshKind::Plane, .scale = {50, 1, 50}},
        {.kind = MeshKind::Road},
        {.kind = MeshKind::Ring},
        {.kind = MeshKind::Box, .castShadow = false},
        {.kind = MeshKind::Box, .color = {1, 1, 1, 0}},
        {.kind = MeshKind::Person},
    };
    auto shadows = blobShadows(meshes, overheadLight(), allBounds());
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_FLOAT_EQ(shadows[0].radius, std::min(shadows[0].half.x, shadows[0].half.y));  // people get a round one

    DirectionalLight off = overheadLight();
    off.shadowOpacity = 0;
    EXPECT_TRUE(blobShadows(meshes, off, allBounds()).empty());
}

TEST(BlobShadows, FollowTheFootprintAndHeadingOfTheObject) {
    MeshInstance bus{.kind = MeshKind::CarBus, .position = {10, 0, 5}, .rotation = Quat::euler(0, 90, 0)};
    auto shadows = blobShadows({bus}, overheadLight(), allBounds());
    ASSERT_EQ(shadows.size(), 1u);
    const BlobShadow& s = shadows[0];
    EXPECT_GT(s.half.y, 2 * s.half.x);  // long along its own z
    // Turned a quarter, the bus's x axis points along world -z.
    EXPECT_NEAR(s.axisX.x, 0, 1e-4f);
    // axisX lies in the ground plane, so its y is world z.
    EXPECT_NEAR(s.axisX.y, -1, 1e-4f);
    EXPECT_NEAR(s.center.x, 10, 0.05f);
    EXPECT_NEAR(s.center.z, 5, 0.05f);
    EXPECT_GT(s.center.y, 0);
}

TEST(BlobShadows, TallerObjectsLeanFurtherAlongTheLight) {
    DirectionalLight slanted;
    slanted.direction = Vec3{1, -1, 0}.normalized();
    // Both stand at the origin, so any shift in x comes from the light.
    std::vector<MeshInstance> meshes = {{.kind = MeshKind::Building, .scale = {4, 2, 4}},
                                        {.kind = MeshKind::Building, .scale = {4, 10, 4}}};
    auto shadows = blobShadows(meshes, slanted, allBounds());
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_GT(shadows[0].center.x, 0);
    EXPECT_GT(shadows[1].center.x, shadows[0].center.x);
    EXPECT_NEAR(shadows[1].center.z, 0, 1e-4f);
}

}  // namespace
}  // namespace ft::render
