#pragma once
// The TrueType file built into the program (generated at build time from the system font).
#include <cstddef>

namespace ft::render {

extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;

}  // namespace ft::render
