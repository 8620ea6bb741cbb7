#pragma once
// What the controller's owners (Wallet, Fleet, TownPlaces) share: each is a member of its holder
// component and lives and dies with it, so a Ref to one reads as empty once the holder's object
// is destroyed, like a Ref to the holder itself.
#include "engine/scene/Scene.h"

namespace game {

class HeldPart {
public:
    HeldPart(const HeldPart&) = delete;
    HeldPart& operator=(const HeldPart&) = delete;
    ft::Life* lifeToken() const { return holder_.lifeToken(); }

protected:
    explicit HeldPart(const ft::Component& holder) : holder_(holder) {}
    ~HeldPart() = default;
    const ft::Component& holder_;
};

}  // namespace game
