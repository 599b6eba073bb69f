// A card's periodic service through the timer multiplexer while the
// digitized driver plays effects: the service keeps its rate while an
// effect plays and after it stops, channel 0 gets back the count the
// multiplexer had, and the BIOS clock keeps its 18.2 ticks a second.
#include "driver_fixture.h"
#include "pc/bios.h"
#include "sound/timer_multiplexer.h"
#include "sound/timer_rate.h"

namespace {

using namespace sound_test;

int service_calls = 0;
void service() { service_calls++; }

class Sharing : public Driver {
protected:
    void SetUp() override {
        Driver::SetUp();
        channel0_count = 0;
        service_calls = 0;
        timer_count = 0;
        slot_ = register_timer(service);
        set_timer_frequency(slot_, 120);
        start_timer(slot_);
    }
    void TearDown() override {
        Driver::TearDown();
        release_all_timers();
    }
    // Service calls and BIOS ticks in `seconds`.
    static std::pair<int, uint32_t> over(double seconds) {
        const int calls = service_calls;
        const uint32_t ticks = pc::bios_ticks();
        run_for(uint64_t(seconds * pc::kPitHz));
        return {service_calls - calls, pc::bios_ticks() - ticks};
    }
    int16_t slot_ = -1;
};

TEST_F(Sharing, TheCardsServiceKeepsItsRateWhileAnEffectPlaysAndAfter) {
    // The XT beep and the Tandy play an effect at once with interrupts off
    // and take no handler; the service goes on at its rate afterwards.
    const struct {
        int16_t device;
        bool timed;
        const char* what;
    } cases[] = {
        {OUTPUT_SPEAKER_HIFI, true, "18,643 a second"},
        {OUTPUT_SPEAKER_LOFI, true, "9,322"},
        {OUTPUT_SOUND_SOURCE, true, "the Sound Source"},
        {OUTPUT_XT_BEEP, false, "the XT beep, at once"},
        {OUTPUT_TANDY, false, "the Tandy, at once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = over(1.0);
        EXPECT_NEAR(before.first, 120, 2);
        // An effect of 3 seconds at its recorded pitch.
        put("fx.pcs", flat_sample(c.device == OUTPUT_SPEAKER_HIFI ? 3 * 18643 / 2 : 3 * 9322 / 2, 20, 48));
        sound_driver(SOUND_FREE_EFFECTS);
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, c.device, 0, "fx.pcs"), LOAD_OK);
        ASSERT_EQ(playing(), c.timed);
        if (c.timed) {
            const auto during = over(1.0);
            EXPECT_NEAR(during.first, 120, 2);
            EXPECT_NEAR(during.second, 18.2, 1.2);
            sound_driver(SOUND_STOP);
            ASSERT_FALSE(playing());
        }
        EXPECT_EQ(pc::getvect(0x08), timer_multiplexer_isr);
        EXPECT_EQ(channel0_count, 9942) << "the multiplexer's rate given back";
        const auto after = over(1.0);
        EXPECT_NEAR(after.first, 120, 2);
        EXPECT_NEAR(after.second, 18.2, 1.2);
    }
}

}  // namespace
