// Renders the demo town under a virtual display and checks that the picture has a town and a HUD in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace {

struct Image {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    ~Image() { stbi_image_free(pixels); }
    const unsigned char* at(int x, int y) const { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; }
};

TEST(DemoScreenshot, ShowsATownAndReadableHud) {
    std::string png = std::string(FT_TEST_OUTPUT_DIR) + "/demo_screenshot.png";
    std::remove(png.c_str());
    std::string command = std::string(FT_XVFB_RUN) + " -a -s \"-screen 0 1280x720x24\" " + FT_RENDER_DEMO +
                          " --screenshot " + png + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Image img;
    int channels = 0;
    img.pixels = stbi_load(png.c_str(), &img.width, &img.height, &channels, 3);
    ASSERT_NE(img.pixels, nullptr) << png;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // The middle of the screen is town: grass, roads, roofs, walls, cars, all in different colours.
    std::set<int> colours;
    for (int y = 160; y < 560; y += 2)
        for (int x = 200; x < 1000; x += 2) {
            const unsigned char* p = img.at(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    EXPECT_GE(colours.size(), 40u);

    // The money read-out at the top: light text on a dark pill.
    int light = 0, dark = 0;
    for (int y = 20; y < 76; ++y)
        for (int x = 590; x < 740; ++x) {
            const unsigned char* p = img.at(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++light;
            if (p[0] < 80 && p[1] < 80 && p[2] < 100) ++dark;
        }
    EXPECT_GT(light, 300);
    EXPECT_GT(dark, 1500);
}

}  // namespace
