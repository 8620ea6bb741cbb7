#include "game/shop/ShopButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Saturate.h"
#include "engine/services/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

namespace {
void setOutline(ft::SceneObject& o, bool on) {
    if (auto* outline = o.get<ft::Outline>()) outline->setEnabled(on);
}
}  // namespace

bool ShopButton::affordable(const GameController& gc) const { return gc.*config_.price <= gc.totalMoney; }

void ShopButton::onStart() {
    btn = object().get<ft::Button>();
    auto& gc = GameController::Instance;
    if (gc) {
        if (lvlText) lvlText->text = config_.classText + std::to_string(gc.get()->*config_.level);
        if (priceTxt && config_.writesPriceAtStart)
            priceTxt->text = "$" + ft::formatPattern0(static_cast<float>(gc.get()->*config_.price));
    }
    setOutline(object(), false);
}

void ShopButton::onFrame() {
    GameController* gc = GameController::Instance.get();
    if (!gc || !btn) return;
    if (affordable(*gc)) {
        if (!btn->interactable) {
            btn->interactable = true;
            setOutline(object(), true);
            StartScale();
            placeHint(*gc);
        }
    } else if (btn->interactable) {
        scene().tweens().stopAll(object());
        object().setLocalScale(ft::Vec3::one());
        btn->interactable = false;
        setOutline(object(), false);
    }
    if (priceTxt)
        priceTxt->text = "$" + CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(gc->*config_.price));
    if (lvlText) lvlText->text = config_.classText + std::to_string(gc->*config_.level);
}

void ShopButton::placeHint(GameController& gc) {
    ft::SceneObject* hint = gc.tapIcone.get();
    if (!hint) return;
    if (gc.*config_.level <= 4) {
        hint->setParent(&object(), true);
        hint->setLocalPosition({});
        hint->setLocalScale(ft::Vec3::one());
        if (ft::SceneObject* label = hint->child(0))
            if (auto* text = label->get<ft::Text>()) text->text = "";
        hint->setActive(true);
    } else {
        hint->setActive(config_.hintAboveFour == HintAboveFour::ShowInPlace);
    }
}

void ShopButton::StartScale() {
    auto& tweens = scene().tweens();
    tweens.scale(object(), ft::Vec3::uniform(0.7f), 0.3f).onComplete([this] {
        scene().tweens().scale(object(), ft::Vec3::one(), 0.3f).onComplete([this] { StartScale(); });
    });
}

void ShopButton::onPointerClick(const ft::PointerEvent&) {
    GameController* gc = GameController::Instance.get();
    if (!gc || !affordable(*gc)) return;
    (gc->*config_.purchase)();
    ft::playOneShot(scene(), gc->buyFx);
    if (config_.writesPriceAfterPurchase && priceTxt)
        priceTxt->text = "$" + ft::formatPattern0(static_cast<float>(gc->*config_.price));
}

}  // namespace game
