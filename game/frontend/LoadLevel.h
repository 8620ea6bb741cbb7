#pragma once
// The loading screen: starts analytics, fills a bar and a percentage over one second, then
// loads the game scene in the background.
#include "engine/scene/Scene.h"

namespace ft {
class Image;
class Text;
}  // namespace ft

namespace game {

class LoadLevel : public ft::Component {
public:
    ft::Ref<ft::Image> loadingScreen;
    ft::Ref<ft::Text> loadText;

    void onStart();
    void LaodeStartLevel();

private:
    ft::Routine StartLoad(int nxtLvl);
    ft::Routine FadeLoadingScreen(float targetValue, float duration);
};

}  // namespace game
