// Pick-ups drawn by a person's finger on a phone.
#include "PickUps.h"

namespace {

using finger::PhoneSession;

ft::SceneObject* named(ft::Scene& scene, const std::string& name) {
    for (auto* p : scene.components<game::OPController>())
        if (p->object().name == name) return &p->object();
    for (auto* c : scene.components<game::carController>())
        if (c->object().name == name) return &c->object();
    return nullptr;
}

// Seed 5, a fresh save: the bus drawn to the waiting passenger who wants it once had a walker
// passing by, nearer in the physics' pair order, offered first; the walker refused the bus and
// the passenger was never offered.
TEST(PickUpTest, BusDrawnToItsWaitingPassengerTakesItWithAWalkerClose) {
    PhoneSession phone(finger::kPortrait, 5);
    ASSERT_TRUE(phone.opened());
    ft::Scene& scene = phone.scene();
    finger::withoutGuide(scene);
    ASSERT_TRUE(phone.waitUntil(
        [&] {
            ft::SceneObject* p = named(scene, "Passenger 1");
            return p && p->get<game::OPController>()->canBeHired();
        },
        30));
    ft::Ref<ft::SceneObject> bus(*named(scene, "Car 3"));
    ft::Ref<ft::SceneObject> passenger(*named(scene, "Passenger 1"));
    auto& car = *bus->get<game::carController>();
    ASSERT_EQ(car.carClass, game::CarClass::Bus);
    ASSERT_EQ(passenger->get<game::OPController>()->wantedClass, game::CarClass::Bus);
    game::frameOver(*game::GameController::Instance, (bus->position() + passenger->position()) * 0.5f);
    phone.wait(1);
    ASSERT_TRUE(finger::strokeAlongRoads(phone, car, passenger->position()));
    // Until the path's window has offered someone or shut.
    EXPECT_TRUE(phone.waitUntil([&] { return car.drawPath->isMoving; }, 30));
    phone.waitUntil([&] { return !car.drawPath->isMoving; }, 5);
    EXPECT_EQ(car.carMode, game::carController::CarControlMode::Booked);
    EXPECT_EQ(car.rider.get(), passenger.get());
}

}  // namespace
