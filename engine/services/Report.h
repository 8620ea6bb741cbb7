#pragma once
// Where the services send their one-line messages about files (damaged save, failed write).
#include <functional>
#include <string>

namespace ft {

using Reporter = std::function<void(const std::string& line)>;

// Writes the line and a line end to standard error.
void reportToStderr(const std::string& line);

}  // namespace ft
