/*
 * Looks parameters up straight from the string_view, with no temporary std::string, and reading an
 * unset name adds no entry.
 */
#include "engine/view/Animator.h"

namespace ft {

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

}  // namespace ft
