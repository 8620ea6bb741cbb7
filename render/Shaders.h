#pragma once
// GLSL bodies without a version line: Shader.cpp prefixes the one for the GL flavour in use.

namespace ft::render::shaders {

extern const char* const kMeshVarying;  // goes after the defines of both mesh stages
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace ft::render::shaders
