#pragma once
// The game's version, set in one place: the project version of the build (CMakeLists.txt).
#include <string_view>

namespace ft {

std::string_view version();

}  // namespace ft
