// The loading screen: a timed fill, then the game scene loaded in the background.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Install.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

class LoadingTest : public ::testing::Test {
protected:
    ft::Services services;
    ft::SceneManager* manager = nullptr;

    LoadingTest() {
        services.emplace<ft::Random>(7);
        ft::installPlatformServices(services, ft::Preferences::inMemory(), ft::EventLog::inMemory());
        manager = &services.emplace<ft::SceneManager>(services);
        manager->registerScene(0, "Loading", content::buildLoadingScene);
        manager->registerScene(1, "Town", [](ft::Scene& s) { s.create("Town"); });
        manager->load(0);
    }
    ~LoadingTest() override { manager->unloadActive(); }

    float fill() const { return manager->active()->find("LoadingBar")->get<ft::Image>()->fillAmount; }
    std::string text() const { return manager->active()->find("LoadingText")->get<ft::Text>()->text; }
};

TEST_F(LoadingTest, FillsInQuarterSecondFramesThenLoadsTheGameOnALaterFrame) {
    EXPECT_FALSE(services.find<ft::Analytics>()->initialized());
    const std::pair<float, const char*> frames[] = {
        {0, "Loading %"},       {0.25f, "Loading 25%"}, {0.5f, "Loading 50%"},
        {0.75f, "Loading 75%"}, {1, "Loading 75%"},  // the last step sets the fill only
    };
    for (auto [amount, label] : frames) {
        manager->frame(0.25f);
        ASSERT_EQ(manager->activeIndex(), 0);
        EXPECT_FLOAT_EQ(fill(), amount);
        EXPECT_EQ(text(), label);
    }
    EXPECT_TRUE(services.find<ft::Analytics>()->initialized());
    manager->frame(0.25f);  // the load asked for in the fifth frame is served after the sixth
    EXPECT_EQ(manager->activeIndex(), 1);
    EXPECT_NE(manager->active()->find("Town"), nullptr);
}

TEST_F(LoadingTest, LoadStartsOnlyAfterAFullSecondOfFill) {
    // The load is asked for in the frame before the switch (the manager serves it one frame
    // later), so that frame must already show a full bar after a second of loading screen.
    for (float dt : {1.0f / 60, 1.0f / 30, 0.1f, 0.3f}) {
        SCOPED_TRACE(dt);
        manager->load(0);
        double askedAt = -1, shownAt = -1;
        float askedFill = -1, shownFill = -1;
        int frames = 0;
        while (manager->activeIndex() == 0 && frames < 200) {
            askedAt = shownAt;
            askedFill = shownFill;
            manager->frame(dt);
            ++frames;
            if (manager->activeIndex() == 0) {
                shownAt = manager->active()->time().time;
                shownFill = fill();
            }
        }
        ASSERT_EQ(manager->activeIndex(), 1);
        EXPECT_FLOAT_EQ(askedFill, 1.0f);
        EXPECT_GE(askedAt, 1.0 - 1e-4);
        EXPECT_LE(askedAt, 1.0 + 3 * dt + 1e-4);  // and not long after
    }
}

}  // namespace
