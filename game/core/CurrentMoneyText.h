#pragma once
// The one money formatter: large amounts shortened with K, M, B and T.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class CurrentMoneyText : public ft::Component {
public:
    std::string info = "My Account  $ ";

    // 999 -> "999", 1234 -> "1.23K", 999999 -> "1000K", 10^12 -> "1T", -5 -> "-5".
    static std::string GetMoneyFormatted(int64_t money);
};

}  // namespace game
