/*
 * Keeps a purchase button in step with the wallet: onStart finds the controller and wallet, then
 * onFrame compares the price with the money and changes the button's look only when the lit state
 * must flip. Config's member pointers pick the stock and the purchase, so a click runs the right
 * one without a switch. Without a wallet or a Button, onFrame does nothing.
 */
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

// Needs wallet_ to be set; both callers check it first.
bool ShopButton::affordable() const { return wallet_->canAfford((wallet_.get()->*config_.stock).price); }

void ShopButton::onStart() {
    btn = object().get<ft::Button>();
    controller_ = GameController::Instance;
    if (controller_) wallet_ = controller_->wallet();
    if (wallet_) {
        const Wallet::Stock& stock = wallet_.get()->*config_.stock;
        if (lvlText) lvlText->text = config_.label + std::string(" ") + std::to_string(stock.level);
        if (priceTxt && config_.writesPriceAtStart)
            priceTxt->text = "$" + ft::formatPattern0(static_cast<float>(stock.price));
    }
    setOutline(object(), false);
}

void ShopButton::onFrame() {
    if (!wallet_ || !btn) return;
    if (affordable()) {
        // The interactable flag doubles as the remembered lit state, so the pulse and hint start
        // once per change, not on each frame.
        if (!btn->interactable) {
            btn->interactable = true;
            setOutline(object(), true);
            StartScale();
            placeHint();
        }
    } else if (btn->interactable) {
        // Stopping the endless pulse can leave the scale anywhere between 0.7 and 1, so it is put
        // back to one.
        scene().tweens().stopAll(object());
        object().setLocalScale(ft::Vec3::one());
        btn->interactable = false;
        setOutline(object(), false);
    }
    const Wallet::Stock& stock = wallet_.get()->*config_.stock;
    if (priceTxt) priceTxt->text = "$" + CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(stock.price));
    if (lvlText) lvlText->text = config_.label + std::string(" ") + std::to_string(stock.level);
}

void ShopButton::placeHint() {
    ft::SceneObject* hint = controller_ ? controller_->tapIcone.get() : nullptr;
    if (!hint) return;
    // Level 4 still brings the controller's hint to this button; from 5 on, the config decides.
    if ((wallet_.get()->*config_.stock).level <= 4) {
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

// Shrinks to 0.7 and grows back, 0.3 s each way, then calls itself again until stopAll ends it.
void ShopButton::StartScale() {
    auto& tweens = scene().tweens();
    tweens.scale(object(), ft::Vec3::uniform(0.7f), 0.3f).onComplete([this] {
        scene().tweens().scale(object(), ft::Vec3::one(), 0.3f).onComplete([this] { StartScale(); });
    });
}

void ShopButton::onPointerClick(const ft::PointerEvent&) {
    GameController* gc = controller_.get();
    // The lit state dates from the last onFrame, so the price is checked again before buying.
    if (!gc || !wallet_ || !affordable()) return;
    (gc->*config_.purchase)();
    ft::playOneShot(scene(), gc->buyFx);
    if (config_.writesPriceAfterPurchase && priceTxt)
        priceTxt->text = "$" + ft::formatPattern0(static_cast<float>((wallet_.get()->*config_.stock).price));
}

}  // namespace game
