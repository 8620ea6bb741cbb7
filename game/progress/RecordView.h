#pragma once
// The town's record panel, opened from the pause menu: the counts, each on its line, and a chart
// of the money fares brought in each minute of the last hour of play, one bar a minute, the
// tallest minute filling the chart. Filled from the record each time it opens.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/progress/RecordKeeper.h"

namespace ft {
class Image;
class Text;
}  // namespace ft

namespace game {

class RecordView : public ft::Component {
public:
    // Set by the scene: the panel (inactive until opened), the value of each line, the bars
    // (oldest minute first, filled from the bottom) and the chart's scale line.
    ft::Ref<ft::SceneObject> panel;
    ft::Ref<ft::SceneObject> menuCard;  // the menu's own card, out of sight behind the panel while it shows
    ft::Ref<ft::Text> rides, earned, bestFare, crashes, repairs, carsBought, played;
    std::vector<ft::Ref<ft::Image>> bars;
    ft::Ref<ft::Text> chartScale;

    void onStart();
    void open();
    void close();

private:
    ft::Ref<RecordKeeper> keeper_;
};

// What the chart's scale line says for the tallest minute: "Best minute $120", or that no fare
// came in the last hour.
std::string chartScaleText(double tallest);

}  // namespace game
