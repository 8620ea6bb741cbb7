// What the player hears of a ride, rendered through OpenAL Soft's loopback device, and the sound
// switch that silences it.
#include <cmath>

#include "RideFixture.h"
#include "content/Sounds.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/SoundToggle.h"

namespace {

using namespace fixture;

// Puts a loopback device behind the game's audio, so that tests can read the rendered samples.
// SetUp builds no scene: each test calls build() itself, after storing any preferences it needs.
class SoundFixture : public RideFixture {
protected:
    // Owned by `services`; this is only a borrowed pointer.
    ft::Audio* audio = nullptr;

    void SetUp() override {
        std::string error;
        auto device = ft::openLoopbackDevice(error);
        // Stops here on failure, before an empty device is handed to the audio service.
        ASSERT_TRUE(device) << error;
        audio = &services.emplace<ft::Audio>(std::move(device));
        content::addSounds(*audio);
    }

    // Grows as frames run, so tests note its size as a mark and later measure from there.
    const std::vector<float>& mix() { return audio->device().rendered(); }
    // Mean square of the mix between two sample indices (interleaved stereo).
    double energy(size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to && i < mix().size(); ++i) sum += double(mix()[i]) * mix()[i];
        // An empty range gives 0. The divisor is the whole range asked for, so any part beyond the
        // end of the mix counts as silence.
        return to > from ? sum / double(to - from) : 0;
    }
    // The game's sound switch on an object of its own, as the HUD has it.
    game::SoundToggle& soundSwitch() {
        // Needs a built scene, and is called before the first frame so that the label is in place
        // when the switch shows its state.
        auto& o = scene->create("SoundButton");
        auto& toggle = o.add<game::SoundToggle>();
        toggle.label = &scene->create("SoundLabel", &o).add<ft::Text>();
        return toggle;
    }
};

}  // namespace

TEST_F(SoundFixture, APaidFareRingsTheCashClipAndSoundOffSilencesTheRide) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        prefs().setInt(game::SoundToggle::kKey, on ? 1 : 0);
        // Taken before the scene is built, so the silent round covers everything from the first
        // frame on and leaves out what the round before it rendered.
        const size_t start = mix().size();
        build();
        gc->popFx = content::clips::kPop;
        gc->cashFx = content::clips::kCash;
        soundSwitch();
        step();
        game::OPController& p = waitingPassenger();
        // A car of the class this passenger waits for, so that the ride can be hired.
        game::carController& car = spawnCar(static_cast<int>(p.crt_car_number));
        step();
        hire(car, p);
        placeNearDrop(car);
        float money = gc->wallet().balance();
        size_t paid = 0;  // where the mix stood before the frame that paid
        // The comma expression notes the length of the mix at each check and then compares the
        // balance, so `paid` ends as the length at the check that first saw the payment.
        ASSERT_TRUE(runUntil([&] { return (paid = mix().size(), gc->wallet().balance() != money); }, 4));
        // That length already includes the frame that paid, so one frame is taken off, doubled for
        // stereo. At 48000 samples a second and 60 frames a second, for example, it would be 2 *
        // 800 = 1600.
        paid -= static_cast<size_t>(2 * std::lround(ft::Clip::kRate * kDt));
        const size_t half = ft::Clip::kRate;  // half a second of stereo
        // Renders the half second after the payment, which the `after` window reads.
        run(0.5f);
        if (on) {
            double before = energy(paid - half, paid), after = energy(paid, paid + half);
            EXPECT_GT(after, 1e-4) << "the coins are heard";
            EXPECT_GT(after, 10 * before) << "over the engine's hum";
        } else {
            // Exactly 0, without tolerance: even the engine's hum must be absent.
            EXPECT_EQ(energy(start, mix().size()), 0) << "not a sample of the whole ride";
        }
        scene->unload();
    }
}

TEST_F(SoundFixture, TheSwitchStartsAsSavedFlipsAndSavesSoundOn) {
    struct Case {
        int saved;  // -1: never set
        bool startsOn;
    };
    for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.saved);
        // Fresh services for each case, or the value saved by the last flip would carry over and
        // the "never set" case would not be one.
        ft::installPlatformServices(services, ft::Preferences::inMemory(), ft::EventLog::inMemory());
        if (c.saved >= 0) prefs().setInt(game::SoundToggle::kKey, c.saved);
        build();
        game::SoundToggle& toggle = soundSwitch();
        step();
        EXPECT_EQ(audio->soundOn(), c.startsOn);
        EXPECT_EQ(toggle.label->text, c.startsOn ? "Sound on" : "Sound off");
        toggle.Toggle();
        EXPECT_EQ(audio->soundOn(), !c.startsOn);
        EXPECT_EQ(toggle.label->text, c.startsOn ? "Sound off" : "Sound on");
        // The fallback of -1 differs from both saved values, so a flip that saved nothing would
        // fail here.
        EXPECT_EQ(prefs().getInt(game::SoundToggle::kKey, -1), c.startsOn ? 0 : 1);
        scene->unload();
    }
}

TEST_F(SoundFixture, EachCarHumsItsClassFadedByDistanceAndTheWreckEndsTheHum) {
    build({.taxis = 1, .vans = 1, .buses = 1});
    startFleet();
    step();
    auto cars = all<game::carController>();
    // An ASSERT, because cars[0] is used further down.
    ASSERT_EQ(cars.size(), 3u);
    ft::Vec3 camera = scene->find("MainCamera")->position();
    for (game::carController* car : cars) {
        auto* source = car->object().get<ft::AudioSource>();
        EXPECT_TRUE(source->playing() && source->loop);
        EXPECT_EQ(source->clip, content::clips::kEngine[car->currentCarNumber]);
        // Volume falls in a straight line with distance from the camera: 1 at the camera, 0.5 at
        // 150 units, and 0 from 300 units on, where the clamp holds it.
        float fade = 1 - ft::distance(car->object().position(), camera) / 300;
        EXPECT_NEAR(source->volume(), std::clamp(fade, 0.0f, 1.0f), 1e-4);
    }
    // A wreck hides the car's body: its hum stops and a crash plays where it stood.
    cars[0]->object().child(0)->setActive(false);
    // The car reacts to its hidden body during a frame, not at the moment of hiding.
    step();
    EXPECT_FALSE(cars[0]->object().get<ft::AudioSource>()->playing());
    int crashes = 0;
    // Adds 1 for each source in the scene that holds the crash clip, so a crash played twice would
    // fail as well.
    for (ft::AudioSource* s : ft::AudioMixer::of(*scene).sources()) crashes += s->clip == content::clips::kCrash;
    EXPECT_EQ(crashes, 1);
}

// The loudest the town gets: every voice taken by a hum at full volume, with three one-shots.
TEST_F(SoundFixture, FortyCarsAtTheCameraAndACrashDoNotClip) {
    build();
    ft::Vec3 camera = scene->find("MainCamera")->position();
    for (int i = 0; i < 40; ++i) {
        auto& o = scene->create("Car " + std::to_string(i));
        o.setPosition(camera);
        auto& s = o.add<ft::AudioSource>();
        s.clip = content::clips::kEngine[i % 3];
        // Pitches run from 1.00 to 1.39, so cars that share a clip still sound at different
        // speeds.
        s.pitch = 1 + 0.01f * i;
        s.play();
    }
    for (const std::string& clip : {content::clips::kCrash, content::clips::kCash, content::clips::kWarning})
        ft::playOneShot(*scene, clip);
    const size_t from = mix().size();
    run(1);
    float peak = 0;
    for (size_t i = from; i < mix().size(); ++i) peak = std::max(peak, std::abs(mix()[i]));
    // The lower bound guards the upper one: a silent mix would also stay below 0.9.
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.9f);
}
