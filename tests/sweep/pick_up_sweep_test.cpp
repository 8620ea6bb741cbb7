// Fifty towns, each played with a person's slow finger at 60 and at 13 frames per second: every
// stroke whose path ends with its waiting passenger in reach books it, and a car refuses only a
// waiting passenger of another class.
#include <cstdlib>

#include "app/PickUps.h"

namespace {

class PickUpSweep : public ::testing::TestWithParam<float> {};

TEST_P(PickUpSweep, EveryPassengerReachedIsBookedAndOnlyAnotherClassRefuses) {
    const float fps = GetParam();
    finger::PickUpTally tally;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        finger::PhoneSession phone(finger::kPortrait, seed, fps);
        ASSERT_TRUE(phone.opened());
        tally.log << "town " << seed << ":\n";
        finger::playPickUps(phone, tally, 150, 4);
    }
    if (std::getenv("FT_SWEEP_LOG")) std::printf("%s", tally.log.str().c_str());
    std::printf("pick-ups at %g fps: %d strokes, %d reached, %d booked, %d refusals, %d not by another class\n", fps,
                tally.strokes, tally.reached, tally.booked, tally.refusals, tally.wrongRefusals);
    EXPECT_EQ(tally.booked, tally.reached) << tally.log.str();
    EXPECT_EQ(tally.wrongRefusals, 0) << tally.log.str();
    // The finger does reach passengers: a sweep that reached none would prove nothing.
    EXPECT_GT(tally.reached, tally.strokes / 2) << tally.log.str();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PickUpSweep, ::testing::Values(60.0f, 13.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
