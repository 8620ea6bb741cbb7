#pragma once
// Keeps the town's record up to date: takes the controller's wallet and fleet once, at start,
// and counts each fare and purchase inside the wallet's own save of it (so the count and the
// money reach the file together), the fleet's wrecks and repairs as they come, and the time
// played. Saves the rest at least once a minute of play and when it is put away.
#include "engine/scene/Scene.h"
#include "game/core/Fleet.h"
#include "game/core/Wallet.h"
#include "game/progress/TownRecord.h"

namespace game {

class RecordKeeper : public ft::Component {
public:
    float saveEverySeconds = 60;  // of play, for the time played and the chart

    void onStart();
    void onFrame();
    void onDisable();

    const TownRecord& record() const { return record_; }
    // Saves every count, the time played and the chart now (the page does as it is hidden).
    void save();

private:
    ft::Ref<Wallet> wallet_;
    ft::Ref<Fleet> fleet_;
    TownRecord record_;
    long long seenWrecked_ = 0;
    long long seenRepaired_ = 0;
    double sinceSave_ = 0;
    bool started_ = false;
};

// The scene's record keeper, or null (a test's town without one).
RecordKeeper* findRecordKeeper(ft::Scene& scene);

}  // namespace game
