#pragma once
// The browser's touch, mouse and wheel events fed to the game's input. Each finger keeps the input id
// it got when it went down: the lowest free id from 1, so a lone finger is always 1 and the primary;
// the mouse is id 0.
#include <vector>

namespace ft {
class Input;
}

namespace app::web {

class WebInput {
public:
    // Listens on the page's canvas (`canvasSelector`, e.g. "#canvas") from now on.
    WebInput(ft::Input& input, const char* canvasSelector);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The canvas's size in pixels and in CSS pixels, whenever it changes: events come in CSS pixels
    // from the top-left, the game counts pixels from the bottom-left.
    void setCanvas(int width, int height, double cssWidth, double cssHeight);

    // Browser event -> game input; `identifier` is the browser's id of the finger.
    void fingerDown(long identifier, double cssX, double cssY);
    void fingerMove(long identifier, double cssX, double cssY);
    void fingerUp(long identifier, double cssX, double cssY);
    void mouseDown(double cssX, double cssY);
    void mouseMove(double cssX, double cssY);
    void mouseUp(double cssX, double cssY);
    void wheel(double steps);  // positive away from the user

    // Whether the game has positions of a finger or the mouse button in the canvas's present
    // pixels still to read: one is down, or one was lifted since the last frame read the input (the
    // lift's position is read in that frame). The canvas keeps its size until none is.
    bool positionsPending() const;
    // The game has read this frame's input.
    void inputRead() { liftUnread_ = false; }

    // Lifts every finger and the mouse button, for a page that is hidden mid-press.
    void releaseAll();

private:
    int idOf(long identifier) const;  // 0 when the finger is not down
    float x(double cssX) const { return static_cast<float>(cssX * scaleX_); }
    float y(double cssY) const { return static_cast<float>(height_ - cssY * scaleY_); }

    struct Finger {
        bool down = false;
        long identifier = 0;  // the browser's
        double cssX = 0, cssY = 0;
    };

    ft::Input& input_;
    std::vector<Finger> fingers_;  // by input id - 1
    bool mouseDown_ = false;
    bool liftUnread_ = false;
    double scaleX_ = 1, scaleY_ = 1, height_ = 0;
    double lastMouseX_ = 0, lastMouseY_ = 0;
};

}  // namespace app::web
