// What a player reads at a glance on a phone: the patience bar of a waiting passenger against its
// pending give-up timer, and the reason a refusal gives.
#include "Finger.h"
#include "PickUps.h"
#include "content/PatienceBar.h"
#include "content/RefusalNotice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using finger::PhoneSession;
using game::carController;
using game::OPController;

// The give-up timer as the scene's timer list has it: seconds left, or -1.
double pendingGiveUp(ft::Scene& scene, const OPController& op) {
    // A timer's due time is on the scene's clock, so the current time has to come off it: due at
    // 25 with the clock at 10 leaves 15 seconds.
    const double now = scene.time().time;
    // Several passengers can have a timer of this name pending, so the owner is matched by address
    // as well as the name.
    for (const ft::PendingTimer& t : scene.timers().pendingNamed())
        if (t.owner == &op && ft::timerName(t.nameId) == "ResetMode") return t.due - now;
    // The draining test asserts that the result is at least 0, so a missing timer fails there
    // instead of being compared with the bar.
    return -1;
}

// Gives null until someone waits, so the tests poll it through waitUntil before they dereference
// it. A passenger whose patience is held is passed over.
OPController* firstWaiting(ft::Scene& scene) {
    for (auto* p : scene.components<OPController>())
        if (p->isWaiting() && !p->patienceHeld()) return p;
    return nullptr;
}

TEST(GlanceTest, PatienceBarDrainsWithThePendingGiveUpTimerAndReddensInItsLastSeconds) {
    PhoneSession phone(finger::kPortrait, 4);
    ASSERT_TRUE(phone.opened());
    ft::Scene& scene = phone.scene();
    finger::withoutGuide(scene);
    ASSERT_TRUE(phone.waitUntil([&] { return firstWaiting(scene) != nullptr; }, 60));
    // The loop below asks op before each round, so it also ends if the reference has gone empty in
    // the meantime.
    ft::Ref<OPController> op(*firstWaiting(scene));
    const auto& bar = *op->object().get<content::PatienceBar>();
    const ft::Image& fill = *bar.fill;
    phone.step();
    const double whole = bar.wholeWait();
    EXPECT_GE(whole, 19.9);
    EXPECT_LE(whole, 30.0);
    bool sawCalm = false, sawUrgent = false;
    // Each round compares bar and timer at the same moment and then plays half a second, so a 20
    // second wait gives about 40 samples.
    while (op && op->isWaiting()) {
        const double left = pendingGiveUp(scene, *op);
        ASSERT_GE(left, 0);
        // With a whole wait of 20 seconds and 5 left, the fill has to be 0.25, give or take 0.001.
        EXPECT_NEAR(fill.fillAmount, left / whole, 1e-3);
        // The limit itself counts as urgent: exactly kRedWithin seconds left already wants the
        // urgent colour.
        const bool urgent = left <= content::PatienceBar::kRedWithin;
        EXPECT_EQ(fill.color, urgent ? bar.urgent : bar.calm) << left << " s left";
        (urgent ? sawUrgent : sawCalm) = true;
        phone.wait(0.5f);
    }
    // Without this, a wait that ended early would pass with just one of the two colours ever
    // compared.
    EXPECT_TRUE(sawCalm && sawUrgent);
}

TEST(GlanceTest, HeldPatienceShowsFullAndALetGoTimerDrainsAnew) {
    PhoneSession phone(finger::kPortrait, 4);
    ASSERT_TRUE(phone.opened());
    ft::Scene& scene = phone.scene();
    finger::withoutGuide(scene);
    ASSERT_TRUE(phone.waitUntil([&] { return firstWaiting(scene) != nullptr; }, 60));
    OPController& op = *firstWaiting(scene);
    const auto& bar = *op.object().get<content::PatienceBar>();
    // Three seconds of draining come first, so that a full bar after holdPatience is the work of
    // the hold and not of a wait that has just begun.
    phone.wait(3);
    op.holdPatience();
    phone.step();
    EXPECT_EQ(bar.fill->fillAmount, 1.0f);
    op.releasePatience();
    phone.step();
    EXPECT_NEAR(bar.fill->fillAmount * bar.wholeWait(), pendingGiveUp(scene, op), 1e-3);
    // Tells a new timer from a resumed one: a 30 second wait resumed after the 3 seconds above
    // would show at most 0.9.
    EXPECT_GT(bar.fill->fillAmount, 0.99f);
}

TEST(GlanceTest, ARefusalShowsTheWantedClassAndSaysWhatTheCarNeeds) {
    PhoneSession phone(finger::kPortrait, 4);
    ASSERT_TRUE(phone.opened());
    ft::Scene& scene = phone.scene();
    finger::withoutGuide(scene);
    carController* car = nullptr;
    OPController* passenger = nullptr;
    // Writes car and passenger through its captures, and only when it returns true, so both are
    // set together once waitUntil succeeds. The differing class is what makes the later offer a
    // refusal.
    auto findPair = [&] {
        for (auto* p : scene.components<OPController>())
            for (auto* c : scene.components<carController>())
                if (p->canBeHired() && c->inPlay() && c->drawPath && c->drawPath->enabled() &&
                    c->carMode != carController::CarControlMode::Booked && c->carClass != p->wantedClass) {
                    car = c;
                    passenger = p;
                    return true;
                }
        return false;
    };
    ASSERT_TRUE(phone.waitUntil(findPair, 90));
    // Copied before the offer, so the checks below do not depend on what the refusal does to the
    // passenger.
    const game::CarClass wanted = passenger->wantedClass;
    // As the car's pick-up trigger offers a passenger at the end of a drawn path.
    car->ChangeMode(passenger->object());
    phone.step();
    ft::SceneObject* panel = car->object().findChild("RefusalPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    const ft::Text* reason = panel->findChild("Reason")->get<ft::Text>();
    EXPECT_EQ(reason->text, content::refusalReason(wanted));
    // The wording is also checked against literals, since the line above would still pass if
    // refusalReason itself changed. The order of both arrays has to follow the numeric values of
    // CarClass: 0 taxi, 1 van, 2 bus.
    const char* names[] = {"Needs a Taxi", "Needs a Van", "Needs a Bus"};
    EXPECT_EQ(reason->text, names[static_cast<int>(wanted)]);
    const char* icons[] = {"taxi", "van", "bus"};
    EXPECT_EQ(panel->findChild("WantedIcon")->get<ft::Image>()->sprite, icons[static_cast<int>(wanted)]);
    bool sound = false;
    for (const ft::AudioSource* s : scene.system<ft::AudioMixer>()->sources())
        sound |= s->clip == "refusal" && s->playing();
    EXPECT_TRUE(sound);
    // Once the car rolls again the reason goes.
    phone.wait(3.2f);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
