#pragma once
// The low-poly models of every mesh kind, built in code.
#include "render/DrawList.h"
#include "render/MeshBuilder.h"

namespace ft::render {

MeshData buildMesh(MeshKind kind);

// The detail colour a kind uses when an instance gives none.
Color defaultDetailColor(MeshKind kind);

// Markings the shader paints on a kind in world units, so they keep their size however it is scaled:
// lines on roads, windows on the walls of buildings.
enum class Pattern : std::uint8_t { None = 0, RoadMarkings = 1, Windows = 2 };
constexpr int kPatternCount = 3;
Pattern surfacePattern(MeshKind kind);

// Kinds that lie flat on the ground and so never cast a blob shadow.
bool isFlatKind(MeshKind kind);

// Kinds whose blob shadow is round rather than a rounded rectangle.
bool hasRoundShadow(MeshKind kind);

// The car models, in CarMeshes.cpp.
MeshData buildTaxi();
MeshData buildVan();
MeshData buildBus();

}  // namespace ft::render
