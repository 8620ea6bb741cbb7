#include "engine/services/Version.h"

namespace ft {

// FT_VERSION comes from the build, on this file alone, so a new version recompiles one file.
std::string_view version() { return FT_VERSION; }

}  // namespace ft
