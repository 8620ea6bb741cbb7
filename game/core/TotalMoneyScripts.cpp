#include "game/core/TotalMoneyScripts.h"

#include "engine/math/Saturate.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void TotalMoneyScripts::onStart() { moneyTxt = object().get<ft::Text>(); }

void TotalMoneyScripts::onFrame() {
    auto& gc = GameController::Instance;
    if (!moneyTxt || !gc) return;
    moneyTxt->text = "$" + CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(gc->totalMoney));
}

}  // namespace game
