// PNG screenshots of the back buffer, for checking what the renderer draws.
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

#include "engine/services/Files.h"
#include "render/Gl.h"
#include "render/window/Window.h"

namespace ft::render {

bool Window::saveScreenshot(const std::string& path, std::string* error) const {
    int w = framebufferWidth(), h = framebufferHeight();
    if (w <= 0 || h <= 0) {
        if (error) *error = "the window has no framebuffer to capture";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top. The image is opaque whatever alpha was drawn.
    std::vector<unsigned char> flipped(pixels.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &pixels[static_cast<std::size_t>(h - 1 - y) * row];
        unsigned char* dst = &flipped[static_cast<std::size_t>(y) * row];
        for (std::size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    // Encoded in memory and written as the game's other outputs are: never through a link or a device.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), static_cast<int>(row))) {
        if (error) *error = "cannot encode the screenshot for " + path;
        return false;
    }
    std::string why;
    if (!writeFileAtomically(path, png, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace ft::render
