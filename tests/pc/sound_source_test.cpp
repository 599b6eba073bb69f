// The Sound Source on the first printer port: bytes clocked into its FIFO
// by bit 3 of the control port, drained at about 7,000 a second into its
// DAC, and the status bit that says the FIFO is full.
#include <cmath>

#include "pc/sound_source_fifo.h"
#include "sound_fixture.h"

namespace {

using spectrum::slice;

constexpr uint16_t kData = 0x378, kStatus = 0x379, kControl = 0x37A;

// A byte into the FIFO as a player sends it: data, then bit 3 set and
// cleared again.
void send(uint8_t byte) {
    pc::outp(kData, byte);
    pc::outp(kControl, uint8_t(pc::inp(kControl) | 0x08));
    pc::outp(kControl, uint8_t(pc::inp(kControl) & ~0x08));
}

bool full() { return pc::inp(kStatus) & 0x40; }

class SoundSource : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        pc::outp(kControl, uint8_t(pc::inp(kControl) & ~0x08));  // ready to strobe
    }
    // Machine time on by `clocks`.
    static void wait(uint64_t clocks) { pc::set_now(pc::now() + clocks); }
};

constexpr uint64_t kTick = pc::kPitHz / pc::SoundSourceFifo::kRateHz;  // about 170 clocks

TEST_F(SoundSource, SixteenBytesFillTheFifoAndTheDacEmptiesItAtItsRate) {
    EXPECT_FALSE(full());
    for (int i = 0; i < 15; ++i) send(uint8_t(i));
    EXPECT_FALSE(full()) << "15 bytes";
    send(15);
    EXPECT_TRUE(full()) << "16 bytes";
    send(99);  // a full FIFO drops what comes
    // The drain clock takes one byte a tick: room again within a tick.
    wait(kTick + 1);
    EXPECT_FALSE(full());
    send(16);
    EXPECT_TRUE(full());
    // 16 ticks later every byte has gone, and no byte more than was taken.
    wait(16 * kTick + 2);
    for (int i = 0; i < 16; ++i) send(uint8_t(200));
    EXPECT_TRUE(full()) << "empty again: 16 fit";
}

TEST_F(SoundSource, OnlyTheRisingEdgeOfBitThreeClocksAByteIn) {
    pc::outp(kData, 1);
    EXPECT_EQ(pc::inp(kData), 1) << "the data latch reads back";
    // Bit 3 held, cleared, set again while other bits change: one byte an
    // edge from 0 to 1.
    const uint8_t writes[] = {0x08, 0x0C, 0x08, 0x04, 0x00, 0x04, 0x0C};
    for (uint8_t w : writes) pc::outp(kControl, w);
    EXPECT_EQ(pc::inp(kControl) & 0x1F, 0x0C);
    for (int i = 0; i < 14; ++i) send(2);
    EXPECT_FALSE(full()) << "two edges, 14 sends: 16 would be full";
    pc::outp(kControl, 0x04);
    pc::outp(kControl, 0x0C);
    EXPECT_TRUE(full());
}

TEST_F(SoundSource, APlayerThatWaitsForRoomSendsAtTheDrainRate) {
    // Poll the status and send whenever there is room, for one second.
    const uint64_t end = pc::now() + pc::kPitHz;
    uint32_t sent = 0;
    while (pc::now() < end) {
        if (!full()) {
            send(uint8_t(sent));
            ++sent;
        }
        wait(20);
    }
    EXPECT_NEAR(double(sent), 16 + pc::SoundSourceFifo::kRateHz, 2);
}

TEST_F(SoundSource, BytesSoundAsTheLevelsTheyAre) {
    // A 440 Hz sine at 7 kHz, sent as a player on the timer does: three
    // bytes in four interrupts at 9,322 a second (6,991 a second).
    std::vector<double> out;
    uint64_t n = 0, tick = 0;
    const uint64_t start = pc::now();
    while (pc::now() - start < pc::kPitHz * 6 / 10) {
        wait(128);
        if (++tick % 4 != 0) send(uint8_t(std::lround(128 + 100 * std::sin(2 * M_PI * 440 * double(n++) / 6991.0))));
        if (tick % 64 == 0) take(out);
    }
    EXPECT_TRUE(pc::audio_active());
    const auto x = slice(out, kRate, 0.1, 0.6);
    const double pitch = 440;
    EXPECT_NEAR(spectrum::cents(spectrum::peak_frequency(x, kRate, pitch * 0.97, pitch * 1.03), pitch), 0, 2);
    EXPECT_GT(spectrum::share(x, kRate, pitch), 0.95);
    EXPECT_NEAR(spectrum::amplitude(x, kRate, pitch), 100 * 64, 100 * 64 * 0.1) << "64 a step of the byte";
}

}  // namespace
