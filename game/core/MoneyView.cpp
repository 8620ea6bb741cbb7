/*
 * Flings the object to a random nearby point overhead while it swells and then shrinks to nothing,
 * and destroys it at the end. One random duration of 0.7 to 3 seconds paces the flight and both
 * scalings.
 */
#include "game/core/MoneyView.h"

#include "engine/scene/Scene.h"

namespace game {

void MoneyView::PopUp() {
    auto& rnd = scene().random();
    auto& tweens = scene().tweens();
    ft::SceneObject& coin = object();
    ft::Vec3 p = coin.position();
    // Drawn in this order: x, z, height, duration.
    float x = rnd.real(p.x - 7, p.x + 7.2f);
    float z = rnd.real(p.z - 7.2f, p.z + 7.2f);
    float y = rnd.real(60, 90);
    float moveSpeed = rnd.real(0.7f, 3);
    coin.setLocalScale({});
    tweens.scale(coin, ft::Vec3::uniform(3), moveSpeed * 0.5f).onComplete([&tweens, &coin, moveSpeed] {
        tweens.scale(coin, {}, moveSpeed * 0.5f);
    });
    tweens.move(coin, {x, y, z}, moveSpeed);
    // The extra 0.3 s lets the tweens finish while their target still exists.
    scene().destroy(coin, moveSpeed + 0.3f);
}

}  // namespace game
