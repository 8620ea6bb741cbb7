#include "game/core/CurrentMoneyText.h"

#include "engine/services/NumberFormat.h"

namespace game {

std::string CurrentMoneyText::GetMoneyFormatted(int64_t money) {
    // The unit is chosen before rounding, so 999999 reads "1000K", not "1M".
    struct Unit {
        int64_t divisor;
        const char* suffix;
    };
    static const Unit units[] = {{1000000000000LL, "T"}, {1000000000LL, "B"}, {1000000LL, "M"}, {1000LL, "K"}};
    for (const Unit& u : units)
        if (money >= u.divisor)
            return ft::formatPattern2(static_cast<double>(money) / static_cast<double>(u.divisor)) + u.suffix;
    return std::to_string(money);
}

}  // namespace game
