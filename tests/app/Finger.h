#pragma once
// A fresh town on a phone's screen, played headless at a chosen frame rate through the finger only,
// and a finger that draws as a person does: it pauses before pressing, lands a little beside the
// car, moves at a human pace (12 CSS pixels every 16 ms, however few frames the phone shows) and
// rests before it lifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Session.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"

namespace finger {

namespace fs = std::filesystem;

struct Phone {
    float width, height;  // CSS pixels, at ratio 3
};
inline constexpr Phone kPortrait{390, 844};
inline constexpr Phone kLandscape{844, 390};
inline constexpr float kRatio = 3;

class PhoneSession {
public:
    PhoneSession(Phone phone, uint32_t seed, float fps = 60)
        // One folder per session of this process: test programs run side by side.
        : dir_(fs::temp_directory_path() / ("faretown-finger-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(sessions()++) + "-" + std::to_string(seed))),
          dt_(1.0f / fps) {
        fs::remove_all(dir_);
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dir_.string();
        session_ = std::make_unique<app::Session>(options, out_, err_);
        screen() = ft::Screen{phone.width * kRatio, phone.height * kRatio, kRatio};
        std::string error;
        opened_ = session_->open(error);
        EXPECT_TRUE(opened_) << error;
        while (opened_ && !session_->runtime().inGame()) step();
        step(2);
    }
    ~PhoneSession() {
        if (opened_) session_->finish();
        fs::remove_all(dir_);
    }
    PhoneSession(const PhoneSession&) = delete;
    PhoneSession& operator=(const PhoneSession&) = delete;

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session_->frame(dt_);
    }
    // Steps whole frames for about `seconds` of game time.
    void wait(float seconds) { step(std::max(1, static_cast<int>(seconds / dt_ + 0.5f))); }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    bool waitUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += dt_) {
            if (done()) return true;
            step();
        }
        return done();
    }
    float dt() const { return dt_; }
    bool opened() const { return opened_; }
    app::Session& session() { return *session_; }
    ft::Scene& scene() { return *session_->runtime().scene(); }
    ft::Screen& screen() { return session_->runtime().services().get<ft::Screen>(); }
    ft::Input& input() { return session_->runtime().services().get<ft::Input>(); }
    const ft::Camera& camera() { return *ft::Camera::main(scene()); }

private:
    static int& sessions() {
        static int count = 0;
        return count;
    }
    fs::path dir_;
    std::ostringstream out_, err_;
    std::unique_ptr<app::Session> session_;
    float dt_;
    bool opened_ = false;
};

// Screen pixels (from the bottom-left) the finger covers in one frame at the human pace.
inline float pace(PhoneSession& phone) { return 12 * kRatio * phone.dt() / 0.016f; }

// The finger's next place on the screen (pixels from the bottom-left), one frame's move at the
// human pace from the last; nothing once the stroke is done.
using Aim = std::function<std::optional<ft::Vec2>()>;

// Presses at `press`, rests a moment, then each frame moves to what `aim` gives until it gives
// nothing (or `limit` seconds pass); rests and lifts. True when the press selected a car.
inline bool stroke(PhoneSession& phone, ft::Vec2 press, const Aim& aim, float limit = 30) {
    ft::Input& input = phone.input();
    input.pointerDown(1, press.x, press.y);
    phone.wait(0.2f);
    bool selected = game::GameController::Instance && game::GameController::Instance->isSelect;
    ft::Vec2 at = press;
    for (float t = 0; t < limit; t += phone.dt()) {
        std::optional<ft::Vec2> to = aim();
        if (!to) break;
        at = *to;
        input.pointerMove(1, at.x, at.y);
        phone.step();
    }
    phone.wait(0.2f);  // the fingertip rests at the end a moment before it lifts
    input.pointerUp(1, at.x, at.y);
    phone.step();
    return selected;
}

// Walks a polyline at the human pace, from `from`: `point(i)` gives its points on the screen
// now (they may move under the finger as the view scrolls), `usable(p)` whether the finger may go
// there. The finger waits where the next point is not usable, and gives up after `patience`
// seconds without a move.
class Walk {
public:
    Walk(PhoneSession& phone, ft::Vec2 from, size_t count, std::function<ft::Vec2(size_t)> point,
         std::function<bool(ft::Vec2)> usable, float patience = 2)
        : phone_(phone),
          at_(from),
          count_(count),
          point_(std::move(point)),
          usable_(std::move(usable)),
          patience_(patience) {}
    std::optional<ft::Vec2> operator()() {
        float budget = pace(phone_);
        bool moved = false;
        while (next_ < count_ && budget > 0) {
            ft::Vec2 to = point_(next_);
            ft::Vec2 d = to - at_;
            float length = d.length();
            ft::Vec2 goal = length > budget ? at_ + d * (budget / length) : to;
            if (!usable_(goal)) break;
            budget -= std::min(length, budget);
            moved = moved || (goal - at_).length() > 0.5f;
            at_ = goal;
            if (goal == to) ++next_;
        }
        if (next_ >= count_ && !moved) return std::nullopt;  // the last move was shown in the frame before
        still_ = moved ? 0 : still_ + phone_.dt();
        if (still_ > patience_) return std::nullopt;
        return at_;
    }

private:
    PhoneSession& phone_;
    ft::Vec2 at_;
    size_t count_, next_ = 0;
    std::function<ft::Vec2(size_t)> point_;
    std::function<bool(ft::Vec2)> usable_;
    float patience_, still_ = 0;
};

// The part of the screen the HUD leaves to the town, as fractions of its width and height: where
// a finger draws.
inline bool onDrawArea(const ft::Screen& s, ft::Vec2 p) {
    bool wide = s.width > s.height;
    float minX = wide ? 0.06f : 0.08f, minY = wide ? 0.12f : 0.20f, maxX = wide ? 0.82f : 0.92f,
          maxY = wide ? 0.80f : 0.78f;
    return p.x >= minX * s.width && p.x <= maxX * s.width && p.y >= minY * s.height && p.y <= maxY * s.height;
}

// Presses `beside` CSS pixels to the right of the first point of `way` (on the ground), and
// follows the way as a person follows a road with a finger: on the screen as it is now, so a view
// that scrolls under the finger is followed, and waiting at the edge of the draw area for the rest
// to come into it. False when the press took no car.
inline bool strokeAlong(PhoneSession& phone, const std::vector<ft::Vec3>& way, float beside) {
    if (way.empty()) return false;
    const ft::Camera& cam = phone.camera();
    auto screenOf = [&cam](ft::Vec3 p) {
        ft::Vec3 s = cam.worldToScreenPoint(p);
        return s.z > 0 ? ft::Vec2{s.x, s.y} : ft::Vec2{-1e6f, -1e6f};
    };
    ft::Vec2 press = screenOf(way[0]) + ft::Vec2{beside * kRatio, 0};
    Walk walk(
        phone, press, way.size(), [&](size_t i) { return screenOf(way[i]); },
        [&phone](ft::Vec2 p) { return onDrawArea(phone.screen(), p); });
    return stroke(phone, press, [&walk] { return walk(); });
}

}  // namespace finger
