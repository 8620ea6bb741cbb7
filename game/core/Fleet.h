#pragma once
// The fleet: the car template every new, repaired or restored car is a copy of, the car of the
// latest purchase, and the repair queue of wrecked cars. The controller holds the one fleet and
// spawns its cars; a car, the repair panel and the bought-car view keep a Ref to it from their
// start.
//
// Where others read it, the queue keeps the rules' names: `rapirAbleCars` (the queue),
// `crt_repair_car_Number` (the cursor), `reamining_car_number` (the cars left to repair), and the
// template is `Cars`.
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/HeldPart.h"

namespace game {

class Fleet : public HeldPart {
public:
    explicit Fleet(const ft::Component& holder) : HeldPart(holder) {}

    ft::Prefab carTemplate;
    ft::Ref<ft::SceneObject> boughtCar;  // the car of the latest purchase, for the camera to show

    // The repair queue: car numbers (0 taxi, 1 van, 2 bus) of removed wrecks in the order they
    // were removed, and a cursor at the next one to rebuild; 0 <= cursor <= queue size.
    const std::vector<int>& repairQueue() const { return repairQueue_; }
    int repairCursor() const { return repairCursor_; }
    // Cars waiting behind the cursor, as counted at the controller's last frame (the repair
    // panel shows and follows this count, a frame behind a change).
    int carsLeftToRepair() const { return carsLeftToRepair_; }
    void countCarsLeftToRepair() { carsLeftToRepair_ = static_cast<int>(repairQueue_.size()) - repairCursor_; }

    void queueWreck(int carNumber) {
        repairQueue_.push_back(carNumber);
        ++wrecked_;
    }
    // The car number at the cursor, which moves past it. Only while cars wait behind the cursor.
    int takeNextToRepair() {
        ++repaired_;
        return repairQueue_[repairCursor_++];
    }
    // Cars wrecked and cars rebuilt in this run; they only grow (the queue and its cursor go back
    // to 0 when the panel has served them).
    long long wrecked() const { return wrecked_; }
    long long repaired() const { return repaired_; }
    // The queue served: emptied, the cursor and the count back to 0.
    void clearRepairs() {
        repairCursor_ = 0;
        carsLeftToRepair_ = 0;
        repairQueue_.clear();
    }
    // A queue set from outside play (tests, a checker's planted fault); the count follows at the
    // controller's next frame.
    void stageRepairs(std::vector<int> queue, int cursor = 0) {
        repairQueue_ = std::move(queue);
        repairCursor_ = cursor;
    }

private:
    std::vector<int> repairQueue_;
    int repairCursor_ = 0;
    int carsLeftToRepair_ = 0;
    long long wrecked_ = 0;
    long long repaired_ = 0;
};

}  // namespace game
