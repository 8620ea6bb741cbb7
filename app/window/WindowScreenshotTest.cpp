// Plays ten seconds of the self-playing game in a window on a virtual display and checks the
// picture: a lively town with roads, grass, buildings and a car, under a readable money counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace {

struct Pixel {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    unsigned char* data = nullptr;
    ~Picture() { stbi_image_free(data); }
    Pixel at(int x, int y) const {  // from the top-left
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels in [x0, x1) x [y0, y1) that pass `test`.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of the town that pass `test`: the whole picture but the HUD's money panel, star
    // button and shop buttons, as laid out at 1280x720.
    template <class Test>
    int countInTown(Test test) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool hud = (y < 135 && x > 440 && x < 840) || (y < 130 && x > 1140) || (y > 530 && x > 290 && x < 990);
                n += !hud && test(at(x, y)) ? 1 : 0;
            }
        return n;
    }
};

// Colour families with room for the light and shade a surface gets. The taxi's paint is told
// apart from the yellow facades (more blue) and the happy emoji's face (more green); the van and
// bus colours are worn by passengers too, so the taxi stands for the fleet.
bool taxiYellow(Pixel p) {
    return p.r > 120 && p.g > 0.7 * p.r && p.g < 0.81 * p.r && p.b > 0.09 * p.r && p.b < 0.2 * p.r;
}
bool grass(Pixel p) { return p.g > 120 && p.g > p.r + 30 && p.g > p.b + 50; }
bool asphalt(Pixel p) {
    int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi < 120 && lo > 40 && hi - lo < 24;
}
// A facade colour of the town: warm, saturated and light, unlike grass, road and pavement.
bool facade(Pixel p) {
    int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi > 150 && hi - lo > 45 && !grass(p);
}
bool lightText(Pixel p) { return p.r > 215 && p.g > 215 && p.b > 215; }
bool darkPanel(Pixel p) { return p.r < 90 && p.g < 110 && p.b < 125; }

TEST(WindowScreenshot, AutoplayShowsTheTownUnderTheHud) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(FT_TEST_OUTPUT_DIR) / "window_screenshot";
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    const fs::path png = dir / "autoplay.png";
    // A fresh save, so the run starts from the same fleet and money every time. Display numbers
    // from 171 up, so that another virtual display started at the same moment cannot take ours.
    std::string command = std::string(FT_XVFB_RUN) + " -a -n 171 -s \"-screen 0 1280x720x24\" " + FT_FARETOWN +
                          " --autoplay --samples 0 --screenshot " + png.string() + " --frames 600 --data-dir " +
                          (dir / "save").string() + " > " + (dir / "run.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Picture img;
    int channels = 0;
    img.data = stbi_load(png.string().c_str(), &img.width, &img.height, &channels, 3);
    ASSERT_NE(img.data, nullptr) << png;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    std::set<int> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            Pixel p = img.at(x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        }
    EXPECT_GE(colours.size(), 60u);

    // The money counter at the top centre: white figures on the dark panel.
    EXPECT_GT(img.count(520, 25, 760, 95, lightText), 300);
    EXPECT_GT(img.count(470, 20, 810, 125, darkPanel), 8000);

    // Even zoomed out to the whole town, the taxi shows as a few dozen pixels of its paint.
    EXPECT_GE(img.countInTown(taxiYellow), 25);
    EXPECT_GT(img.countInTown(grass), 20000);
    EXPECT_GT(img.countInTown(asphalt), 50000);
    EXPECT_GT(img.countInTown(facade), 50000);
}

}  // namespace
