#pragma once
// The low-poly models of every mesh kind, built in code.
#include "render/DrawList.h"
#include "render/MeshBuilder.h"

namespace ft::render {

MeshData buildMesh(MeshKind kind);

// The detail colour a kind uses when an instance gives none.
Color defaultDetailColor(MeshKind kind);

// Kinds that lie flat on the ground and so never cast a blob shadow.
bool isFlatKind(MeshKind kind);

// Kinds whose blob shadow is round rather than a rounded rectangle.
bool hasRoundShadow(MeshKind kind);

// The car models, in CarMeshes.cpp.
MeshData buildTaxi();
MeshData buildVan();
MeshData buildBus();

}  // namespace ft::render
