// The mix as the device renders it: OpenAL Soft's loopback device stands in for the speakers, so
// each test hears what a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Scene.h"

using namespace ft;

namespace {

constexpr float kDt = 1.0f / 60;

class AudioMix : public ::testing::Test {
protected:
    // Declared before the scene that is built on it, so it is destroyed after the scene.
    Services services;
    std::unique_ptr<Scene> scene;
    Audio* audio = nullptr;

    void SetUp() override {
        std::string error;
        auto device = openLoopbackDevice(error);
        ASSERT_TRUE(device) << error;
        audio = &services.emplace<Audio>(std::move(device));
        // 441 Hz fits 441 whole cycles into the second, so the loop has no seam.
        audio->addClip("tone", synth::render(1, [](float t) { return 0.5f * std::sin(synth::kTau * 441 * t); }));
        audio->addClip("blip", synth::render(0.1f, [](float t) { return 0.5f * std::sin(synth::kTau * 441 * t); }));
        scene = std::make_unique<Scene>(services);
    }
    // Runs even when SetUp stopped at its failed assertion, and then there is no scene to unload.
    void TearDown() override {
        if (scene) scene->unload();
    }

    // The source is already playing when it is returned. A test that starts several in turn has to
    // destroy each one's object first, or their tones would add up in the mix.
    AudioSource& source(const std::string& clip, float volume = 1, bool loop = true) {
        auto& s = scene->create("Source").add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.setVolume(volume);
        s.play();
        return s;
    }

    // Steps `seconds` of frames and renders the mix as the app does; the left channel of it.
    std::vector<float> run(float seconds) {
        // The device keeps what it rendered in earlier calls, so only the samples past this mark
        // belong to this one.
        size_t from = audio->device().rendered().size();
        // Whole frames only: 0.05 s is 3 frames and 0.3 s is 18. Rounding keeps a quotient that
        // lands just under a whole number from losing a frame.
        for (int i = 0; i < std::lround(seconds / kDt); ++i) {
            scene->step(kDt);
            audio->device().advance(kDt);
        }
        const std::vector<float>& all = audio->device().rendered();
        std::vector<float> left;
        // Left and right samples alternate, so stepping by two from the mark stays on the left
        // channel.
        for (size_t i = from; i < all.size(); i += 2) left.push_back(all[i]);
        return left;
    }
    // The RMS of `seconds` of the mix, after a few frames for gains to settle.
    float rms(float seconds = 0.3f) {
        run(0.05f);
        std::vector<float> mix = run(seconds);
        double sum = 0;
        for (float s : mix) sum += double(s) * s;
        return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
    }
};

}  // namespace

TEST_F(AudioMix, VolumeReachesTheMixLimitedToZeroToOne) {
    struct Case {
        float volume, heardAs;
    };
    AudioSource& reference = source("tone");
    // The cases below are judged as a ratio to this level, so the test does not depend on how loud
    // the device renders a full-volume tone.
    const float full = rms();
    ASSERT_GT(full, 0.1f);
    scene->destroyNow(reference.object());
    for (Case c : {Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{1.7f, 1}, Case{-0.2f, 0}, Case{0, 0}}) {
        AudioSource& s = source("tone", c.volume);
        EXPECT_NEAR(rms() / full, c.heardAs, 0.02f) << c.volume;
        scene->destroyNow(s.object());
    }
}

TEST_F(AudioMix, SoundOffOrAHiddenPageIsSilentAndSoundComesBack) {
    source("tone");
    EXPECT_GT(rms(), 0.1f);
    audio->setSoundOn(false);
    // Exactly zero, not just quiet. The source is never played again below, so the sound that
    // comes back is the same loop.
    EXPECT_EQ(rms(), 0);
    audio->setSoundOn(true);
    EXPECT_GT(rms(), 0.1f);
    audio->setSuspended(true);
    EXPECT_EQ(rms(), 0);
    audio->setSuspended(false);
    EXPECT_GT(rms(), 0.1f);
}

TEST_F(AudioMix, ASourceFallsSilentWithItsObjectOrItself) {
    enum class Way { DisableObject, DisableSource, DestroyObject, Stop };
    for (Way way : {Way::DisableObject, Way::DisableSource, Way::DestroyObject, Way::Stop}) {
        AudioSource& s = source("tone");
        ASSERT_GT(rms(), 0.1f);
        SceneObject& o = s.object();
        // Tells afterwards whether the object still exists. Only DestroyObject removes it, during
        // the frames that rms() steps, and from then on s and o must not be touched.
        Ref<SceneObject> alive(o);
        if (way == Way::DisableObject) o.setActive(false);
        if (way == Way::DisableSource) s.setEnabled(false);
        if (way == Way::DestroyObject) scene->destroy(o);
        if (way == Way::Stop) s.stop();
        EXPECT_EQ(rms(), 0) << static_cast<int>(way);
        if (alive) scene->destroyNow(*alive);
    }
}

TEST_F(AudioMix, PitchScalesTheToneItsLengthIsRealTimeAndAOneShotTakesItsObject) {
    auto crossingsPerSecond = [](const std::vector<float>& mix) {
        int n = 0;
        // A sine changes sign twice a cycle, and samples divided by the rate give the seconds they
        // last.
        for (size_t i = 1; i < mix.size(); ++i) n += (mix[i - 1] < 0) != (mix[i] < 0);
        return n / (mix.size() / float(Clip::kRate));
    };
    AudioSource& tone = source("tone");
    tone.pitch = 2;
    run(0.05f);
    // Two crossings a cycle, times pitch 2, times 441 Hz: about 1764 a second.
    EXPECT_NEAR(crossingsPerSecond(run(0.5f)), 2 * 2 * 441, 20);
    scene->destroyNow(tone.object());

    // A sped-up town does not shorten its sounds: 0.1 s at pitch 2 lasts 0.05 s of real time.
    scene->timeScale().value = 3;
    SceneObject* shot = playOneShot(*scene, "blip");
    ASSERT_TRUE(shot);
    shot->get<AudioSource>()->pitch = 2;
    Ref<SceneObject> ref(*shot);
    // Two frames are 0.033 s, within the clip's 0.05 s; four are 0.067 s, past it. Were the time
    // scale of 3 applied to the sound, it would last only 0.017 s and already be over at the first
    // check.
    run(2 * kDt);
    EXPECT_TRUE(ref && ref->get<AudioSource>()->playing());
    run(2 * kDt);
    EXPECT_FALSE(ref) << "the one-shot's object goes when its clip ends";
    EXPECT_EQ(playOneShot(*scene, "no such clip"), nullptr);
}

TEST_F(AudioMix, TheLoudestSourcesGetTheVoices) {
    std::vector<AudioSource*> sources;
    // Volumes rise with the index from 0.05 in steps of 0.05. With two sources more than voices,
    // indices 0 and 1 go unheard.
    for (int i = 0; i < AudioDevice::kVoices + 2; ++i) sources.push_back(&source("tone", 0.05f + 0.05f * i));
    run(kDt);
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->heard(), i >= 2) << i;
    // Source 0 now takes a voice, and source 2, at 0.15, is the quietest of those that had one.
    // Source 1, at 0.10, stays unheard.
    sources[0]->setVolume(1);
    run(kDt);
    EXPECT_TRUE(sources[0]->heard());
    EXPECT_FALSE(sources[2]->heard()) << "now the quietest";
    // Losing its voice does not drop a source from the mixer's list, so it can be heard again
    // later.
    EXPECT_EQ(AudioMixer::of(*scene).sources().size(), sources.size());
}

TEST_F(AudioMix, APausedSceneIsSilentAndItsSoundsGoOnOnResume) {
    source("tone");
    EXPECT_GT(rms(), 0.2f);
    scene->setPaused(true);
    EXPECT_LT(rms(), 1e-3f);
    scene->setPaused(false);
    EXPECT_GT(rms(), 0.2f);
}

TEST_F(AudioMix, APausedSceneStillPlaysTheSoundsMeantForItsMenu) {
    source("tone");
    scene->setPaused(true);
    SceneObject* click = playOneShot(*scene, "blip");
    ASSERT_TRUE(click);
    // Set before the next step, so the click is never stepped in the paused scene without it.
    click->get<AudioSource>()->playsWhilePaused = true;
    Ref<SceneObject> alive(*click);
    float peak = 0;
    // These 6 frames span the whole 0.1 s clip. The peak is enough to show that it sounded.
    for (float s : run(0.1f)) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f) << "the click is heard";
    run(0.05f);
    EXPECT_FALSE(alive) << "and ends";
    EXPECT_LT(rms(), 1e-3f) << "the town stays silent";
}
