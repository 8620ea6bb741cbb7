#pragma once
// An animation controller's named parameters. The renderer (or a pose system) reads them to pick
// and blend clips; names are the content's, unknown ones read as 0 and false.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace ft {

class Animator : public Component {
public:
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace ft
