// The score sequencer and the five outputs, seen through the port writes
// their timer handlers make.
#include <map>

#include "driver_fixture.h"
#include "pc/pit.h"

namespace {

using namespace sound_test;

// Interrupts of the tone outputs come every score tick, of output 0 every
// 64 timer clocks.
constexpr uint64_t kTick = 16384;
constexpr uint64_t kHifi = 64;

class Sequencer : public Driver {
protected:
    // A score of the given events with one instrument, a flat sample.
    // The score loaded before is freed: a loaded score is never read again.
    void score(const std::vector<kit::ScoreEvent>& events, uint8_t voices = 4, uint8_t level = 40) {
        sound_driver(SOUND_FREE_SCORES);
        put("inst.pcs", flat_sample(30000, level));
        kit::Score s;
        s.voices = voices;
        s.instruments = {"inst.pcs"};
        s.events = events;
        score_ = s;
        put("s.zzz", kit::encode_score(s));
    }
    int16_t start(int16_t device, int16_t voices = 4) {
        return sound_driver(SOUND_START_SCORE, voices, device, "s.zzz");
    }
    uint16_t offset(size_t event) const { return kit::event_offset(score_, event); }

    // What each interrupt of a tone output sent to the speaker: the divisor,
    // or 0 when it turned the speaker off; by interrupt time.
    static std::map<uint64_t, uint16_t> speaker_by_interrupt(size_t from) {
        std::map<uint64_t, uint16_t> out;
        std::map<uint64_t, std::vector<uint8_t>> counts;
        for (size_t i = from; i < port_writes.size(); ++i) {
            const PortWrite& w = port_writes[i];
            if (w.port == 0x42) counts[w.at].push_back(w.value);
            if (w.port == 0x61) {
                const auto& c = counts[w.at];
                out[w.at] = (w.value & 3) == 3 && c.size() >= 2 ? uint16_t(c[c.size() - 2] | c.back() << 8) : 0;
            }
        }
        return out;
    }
    // The pulse widths of a mixing output, one an interrupt.
    static std::vector<uint8_t> pulses(size_t from) {
        std::vector<uint8_t> out;
        for (const PortWrite& w : writes_to(0x42, from)) out.push_back(w.value);
        return out;
    }

    kit::Score score_;
};

TEST_F(Sequencer, NoteTablesAsComputed) {
    sound_driver(SOUND_DRIVER_STATE);  // the driver builds its tables on its first command
    EXPECT_EQ(mixer_step[0], 8);
    EXPECT_EQ(mixer_step[60], 256);
    EXPECT_EQ(mixer_step[72], 512);
    EXPECT_EQ(mixer_step[119], 7732);
    EXPECT_EQ(speaker_divisor[0], 65535);
    EXPECT_EQ(speaker_divisor[1], 65535);
    EXPECT_EQ(speaker_divisor[2], 65009);
    EXPECT_EQ(speaker_divisor[57], 2711);  // 440 Hz
    // The chip's divisor of A 880 Hz: 127, sent as 0Fh and 07h.
    EXPECT_EQ(tandy_divisor[69], 0x070F);
    EXPECT_EQ(tandy_divisor[32] >> 8, 63);  // held: 1077 needs 11 bits
    EXPECT_EQ(tandy_divisor[33], (1016 & 15) | (1016 >> 4) << 8);
}

TEST_F(Sequencer, FourIdleVoicesGiveThePulseWidth32) {
    score({kit::score_end(100)});
    ASSERT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
    const size_t from = port_writes.size();
    run_for(50 * kHifi);
    const auto p = pulses(from);
    ASSERT_GE(p.size(), 49u);
    for (uint8_t w : p) EXPECT_EQ(w, 32);
    // Each pulse is a one-shot fired by a rising gate: bits 0 and 1 set, then bit 0 cleared.
    const auto gate = writes_to(0x61, from);
    ASSERT_GE(gate.size(), 2u);
    EXPECT_EQ(gate[0].value & 3, 3);
    EXPECT_EQ(gate[1].value & 3, 2);
}

TEST_F(Sequencer, TheMixingOutputsAtTheirRates) {
    struct Case {
        int16_t device;
        uint8_t channel0_count;
        uint8_t expected;  // one voice at level 40, three idle
    };
    // Output 0 divides the sum by four, output 1 sends it whole.
    for (const Case c : {Case{OUTPUT_SPEAKER_HIFI, 64, (40 + 96) / 4}, Case{OUTPUT_SPEAKER_LOFI, 128, 40 + 96}}) {
        score({kit::note_on(0, 0, 0, 60), kit::score_end(100)});
        const size_t from = port_writes.size();
        ASSERT_EQ(start(c.device), LOAD_OK);
        const auto counts = writes_to(0x40, from);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts[0].value, c.channel0_count);
        run_ticks(3);
        const auto p = pulses(from);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), c.expected) << c.device;
        sound_driver(SOUND_STOP);
    }
}

TEST_F(Sequencer, TheSoundSourceTakesThreeBytesOfFour) {
    score({kit::note_on(0, 0, 0, 60), kit::score_end(100)});
    ASSERT_EQ(start(OUTPUT_SOUND_SOURCE), LOAD_OK);
    run_ticks(2);
    const size_t from = port_writes.size();
    run_for(400 * 128);  // 400 interrupts
    const auto data = writes_to(0x378, from);
    EXPECT_EQ(data.size(), 300u);
    for (const PortWrite& w : data) EXPECT_EQ(w.value, 40 + 96);
    // Each byte is strobed in: bit 3 of the control port set, then cleared.
    const auto control = writes_to(0x37A, from);
    ASSERT_EQ(control.size(), 600u);
    EXPECT_TRUE(control[0].value & 8);
    EXPECT_FALSE(control[1].value & 8);
    EXPECT_TRUE(writes_to(0x42, from).empty());
}

// Every interrupt is acknowledged once: by the handler, or on the ones it
// passes on by the previous handler.
TEST_F(Sequencer, EveryOutputCallsThePreviousHandler18TimesASecond) {
    score({kit::note_on(0, 0, 0, 60), kit::score_end(5000)});
    const uint32_t period[5] = {64, 128, 16384, 16384, 128};
    for (int16_t device = 0; device <= 4; ++device) {
        pc::setvect(0x08, counting_handler);
        previous_calls = 0;
        ASSERT_EQ(start(device), LOAD_OK);
        const size_t from = port_writes.size();
        run_for(10 * pc::kPitHz);
        EXPECT_NEAR(previous_calls, 182, 1) << device;
        size_t acknowledged = 0;
        for (const PortWrite& w : writes_to(0x20, from)) acknowledged += w.value == 0x20;
        // A new count takes effect at the end of the old one's half period.
        EXPECT_NEAR(double(acknowledged), 10.0 * pc::kPitHz / period[device], 3.0) << device;
        sound_driver(SOUND_STOP);
        EXPECT_EQ(pc::getvect(0x08), counting_handler);
    }
}

TEST_F(Sequencer, ARepeatOfCountTwoPlaysThreeTimesAndIsUsedUpInTheLoadedScore) {
    score({});  // the events begin at the same offset whatever they are
    score({kit::note_on(0, 0, 0, 57), kit::note_off(5, 0), kit::repeat_back(10, 2, offset(0), 0), kit::score_end(11)});
    const size_t from = port_writes.size();
    ASSERT_EQ(start(OUTPUT_XT_BEEP, 1), LOAD_OK);
    run_ticks(60);
    EXPECT_FALSE(playing());
    // Three notes: speaker off to on three times.
    int notes = 0;
    uint16_t last = 0;
    for (const auto& [at, divisor] : speaker_by_interrupt(from)) {
        if (divisor && !last) {
            ++notes;
            EXPECT_EQ(divisor, speaker_divisor[57]);
        }
        last = divisor;
    }
    EXPECT_EQ(notes, 3);
    const SOUND_BLOCK* b = block_named("s.zzz", KIND_SCORE);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(paragraph_address(b->start)[offset(2) + 2], 0xA0);
    // Started again without freeing, it repeats no more.
    const size_t again = port_writes.size();
    ASSERT_EQ(start(OUTPUT_XT_BEEP, 1), LOAD_OK);
    run_ticks(60);
    notes = 0;
    last = 0;
    for (const auto& [at, divisor] : speaker_by_interrupt(again)) {
        notes += divisor && !last;
        last = divisor;
    }
    EXPECT_EQ(notes, 1);
}

TEST_F(Sequencer, TwoEventsOfOneTimePlayOnConsecutiveTicks) {
    score({kit::note_on(4, 0, 0, 69), kit::note_on(4, 1, 0, 81), kit::score_end(50)}, 2);
    const size_t from = port_writes.size();
    ASSERT_EQ(start(OUTPUT_TANDY), LOAD_OK);
    run_ticks(10);
    // The first interrupt at which each chip channel is sent its divisor.
    uint64_t first[2] = {0, 0};
    for (const PortWrite& w : writes_to(0xC0, from)) {
        if ((w.value & 0x90) != 0x80) continue;  // tone latch bytes only
        const int channel = (w.value >> 5) & 3;
        if (channel < 2 && !first[channel]) first[channel] = w.at;
    }
    ASSERT_TRUE(first[0] && first[1]);
    EXPECT_EQ(first[1] - first[0], kTick);
}

TEST_F(Sequencer, TheUndefinedCommandStallsTheScore) {
    score({kit::note_on(0, 0, 0, 60), {2, 0xC0, 0, 0}, kit::score_end(3)});
    ASSERT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
    run_ticks(200);
    EXPECT_TRUE(playing());
    sound_driver(SOUND_STOP);
    score({kit::note_on(0, 0, 0, 60), {2, 0x8F, 0, 0}, kit::score_end(3)});
    ASSERT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
    run_ticks(200);
    EXPECT_FALSE(playing());
}

TEST_F(Sequencer, TheXtBeepTakesTheVoicesInTurn) {
    struct Case {
        uint8_t voices;
        std::vector<int> shares;  // of 4 ticks, per voice
    };
    const int notes[4] = {57, 60, 64, 67};
    for (const Case& c : {Case{2, {3, 1}}, Case{4, {1, 1, 1, 1}}, Case{3, {2, 1, 1}}}) {
        std::vector<kit::ScoreEvent> events;
        for (int v = 0; v < c.voices; ++v) events.push_back(kit::note_on(0, v, 0, notes[v]));
        events.push_back(kit::score_end(200));
        score(events, c.voices);
        ASSERT_EQ(start(OUTPUT_XT_BEEP), LOAD_OK);
        EXPECT_EQ(sound_work.current_voices, c.voices);  // the score's own count
        run_ticks(8);
        const size_t from = port_writes.size();
        run_ticks(100);
        std::map<uint16_t, int> ticks;
        int total = 0;
        for (const auto& [at, divisor] : speaker_by_interrupt(from)) {
            ++ticks[divisor];
            ++total;
        }
        ASSERT_EQ(total, 100);
        for (int v = 0; v < c.voices; ++v)
            EXPECT_EQ(ticks[speaker_divisor[notes[v]]], 25 * c.shares[v]) << int(c.voices) << " voice " << v;
        sound_driver(SOUND_STOP);
    }
}

TEST_F(Sequencer, TheTandyChipPlaysThreeVoicesAndTheSpeakerTheFourth) {
    score({kit::note_on(0, 0, 0, 69), kit::note_on(0, 1, 0, 57), kit::note_on(0, 2, 0, 45), kit::note_on(0, 3, 0, 81),
           kit::note_off(20, 1), kit::score_end(200)},
          3);
    size_t from = port_writes.size();
    ASSERT_EQ(start(OUTPUT_TANDY), LOAD_OK);
    const auto setup = writes_to(0xC0, from);
    ASSERT_FALSE(setup.empty());
    EXPECT_EQ(setup[0].value, 0xFF);  // the noise channel silent
    EXPECT_EQ(writes_to(0x61, from).back().value & 0x63, 0x60);  // the chip routed to the speaker, speaker off
    run_ticks(10);
    from = port_writes.size();
    run_for(kTick);  // one interrupt
    const std::vector<uint8_t> expected = {
        uint8_t(0x80 | (tandy_divisor[69] & 0x0F)), uint8_t(tandy_divisor[69] >> 8), 0x90,
        uint8_t(0xA0 | (tandy_divisor[57] & 0x0F)), uint8_t(tandy_divisor[57] >> 8), 0xB0,
        uint8_t(0xC0 | (tandy_divisor[45] & 0x0F)), uint8_t(tandy_divisor[45] >> 8), 0xD0,
    };
    std::vector<uint8_t> sent;
    for (const PortWrite& w : writes_to(0xC0, from)) sent.push_back(w.value);
    EXPECT_EQ(sent, expected);
    // Voice count 3: the speaker voice is never used.
    EXPECT_TRUE(writes_to(0x42, from).empty());
    run_ticks(20);
    from = port_writes.size();
    run_for(kTick);
    sent.clear();
    for (const PortWrite& w : writes_to(0xC0, from)) sent.push_back(w.value);
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[3], 0xBF);  // channel 1 released: attenuation off
    sound_driver(SOUND_STOP);

    // With the voice count 4 the fourth voice beeps on the speaker.
    score({kit::note_on(0, 3, 0, 81), kit::score_end(200)}, 4);
    ASSERT_EQ(start(OUTPUT_TANDY), LOAD_OK);
    run_ticks(5);
    from = port_writes.size();
    run_for(kTick);
    const auto speaker = speaker_by_interrupt(from);
    ASSERT_EQ(speaker.size(), 1u);
    EXPECT_EQ(speaker.begin()->second, speaker_divisor[81]);
}

// The mixing outputs leave timer channel 0 taking its low byte only. A
// score on the Tandy chip that takes over from one of them (music on the
// chip, an effect on another output still playing) still gets its 72.8
// interrupts a second, not 18,643.
TEST_F(Sequencer, TheTandyChipTakingOverFromAMixingOutputKeepsTheScoreRate) {
    for (const int16_t before : {OUTPUT_SPEAKER_HIFI, OUTPUT_SPEAKER_LOFI, OUTPUT_SOUND_SOURCE}) {
        score({kit::note_on(0, 0, 0, 69), kit::score_end(2000)}, 3);
        put("fx.pcs", flat_sample(30000, 20));
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, before, 0, "fx.pcs"), LOAD_OK);
        run_ticks(2);
        ASSERT_TRUE(playing());
        ASSERT_EQ(start(OUTPUT_TANDY), LOAD_OK);
        EXPECT_EQ(pc::pit_irq_period(), kTick) << "after output " << before;
        const uint16_t t0 = sound_work.score_time;
        run_ticks(10);
        EXPECT_NEAR(sound_work.score_time - t0, 10, 1) << "after output " << before;
        sound_driver(SOUND_STOP);
        EXPECT_EQ(pc::pit_irq_period(), 65536u);
        sound_driver(SOUND_FREE_EFFECTS);
    }
    // From the standard rate the chip's start writes the count alone, which
    // the timer takes at the end of the half period under way.
    const size_t from = port_writes.size();
    ASSERT_EQ(start(OUTPUT_TANDY), LOAD_OK);
    const auto control = writes_to(0x43, from);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].value, 0xB6);  // channel 2's, for the speaker voice
    EXPECT_EQ(writes_to(0x40, from).size(), 2u);
    run_for(65536);
    EXPECT_EQ(pc::pit_irq_period(), kTick);
}

TEST_F(Sequencer, AHeldVoiceDropsItsNoteOnAndReleasesItsLoopOnNoteOff) {
    // The score plays level 0 on voice 0 from tick 4; an effect of level 64
    // comes first and holds the voice.
    score({kit::note_on(4, 0, 0, 60), kit::note_off(6, 0), kit::score_end(300)}, 4, 0);
    kit::Sample fx;
    fx.samples.assign(8000, 64);
    fx.loop_start = 100;
    fx.loop_end = 200;
    put("fx.pcs", kit::encode_sample(fx));
    ASSERT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
    run_for(10 * kHifi);
    ASSERT_EQ(sound_driver(SOUND_START_EFFECT, OUTPUT_SPEAKER_HIFI, 0, "fx.pcs"), LOAD_OK);
    run_for(4 * kHifi);
    EXPECT_EQ(sound_work.voices[0].held, -1);
    EXPECT_EQ(sound_work.pending_effect, -1);
    const size_t from = port_writes.size();
    run_ticks(6);  // past the note on
    for (uint8_t p : pulses(from)) ASSERT_EQ(p, (64 + 96) / 4);
    EXPECT_EQ(sound_work.voices[0].loop_end, 200);
    // The note off lets the loop go: the effect plays on to its end, then the
    // voice is idle and free again.
    run_ticks(2);
    EXPECT_EQ(sound_work.voices[0].loop_end, NO_LOOP);
    run_ticks(40);
    EXPECT_EQ(pulses(port_writes.size() - 10).back(), 32);
    EXPECT_EQ(sound_work.voices[0].held, 0);
}

TEST_F(Sequencer, AnEffectWhileIdleIsTheOneNoteScore) {
    put("fx.pcs", ramp_sample(2560, 72));  // at note 72: two samples an interrupt
    pc::setvect(0x08, counting_handler);
    ASSERT_EQ(sound_driver(SOUND_START_EFFECT, OUTPUT_SPEAKER_HIFI, 0, "fx.pcs"), LOAD_OK);
    EXPECT_TRUE(playing());
    EXPECT_EQ(sound_work.current_device, OUTPUT_SPEAKER_HIFI);
    const size_t from = port_writes.size();
    // t = 2560 / 512 = 5 ticks to the note off, one more to the end.
    run_ticks(5);
    EXPECT_TRUE(playing());
    run_ticks(3);
    EXPECT_FALSE(playing());
    EXPECT_EQ(pc::getvect(0x08), counting_handler);
    // The ramp at two samples an interrupt: 0, 2, 4, ... over three idle voices.
    const auto p = pulses(from);
    ASSERT_GT(p.size(), 300u);
    int ramp_seen = 0;
    for (size_t i = 260; i < 300; ++i) ramp_seen += p[i + 1] != p[i];
    EXPECT_GT(ramp_seen, 10);
}

TEST_F(Sequencer, EffectsOnTheToneOutputsPlayDirectlyWithInterruptsOff) {
    for (const int16_t device : {OUTPUT_XT_BEEP, OUTPUT_TANDY}) {
        put("fx.pcs", ramp_sample(101));
        const size_t from = port_writes.size();
        const uint64_t t0 = pc::now();
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, device, 0, "fx.pcs"), LOAD_OK);
        const uint64_t took = pc::now() - t0;
        EXPECT_FALSE(playing());
        // Every sample, and one more for the odd length, as a pulse width.
        const auto p = pulses(from);
        ASSERT_EQ(p.size(), 102u);
        for (size_t i = 0; i < 101; ++i) ASSERT_EQ(p[i], i % 64);
        for (const PortWrite& w : writes_to(0x42, from)) EXPECT_FALSE(w.interrupts_enabled);
        // Two samples to a turn of bit 6 of channel 0's count: 64 timer clocks.
        EXPECT_NEAR(double(took) / 51, 64.0, 8.0);
        const auto control = writes_to(0x43, from);
        ASSERT_EQ(control.size(), 2u);
        EXPECT_EQ(control[0].value, 0x92);
        EXPECT_EQ(control[1].value, 0xB6);
        EXPECT_EQ(writes_to(0x61, from).back().value & 3, 0);
        EXPECT_TRUE(pc::interrupts_enabled());
        sound_driver(SOUND_FREE_EFFECTS);
    }
}

// The direct path keeps interrupts off for the whole effect: the score and
// the previous handler stand still meanwhile, and afterwards the interrupt
// controller has one request to give, not one for every tick the effect took.
TEST_F(Sequencer, ADirectEffectHoldsTheScoreWhichDoesNotCatchUpAfterwards) {
    for (const int16_t device : {OUTPUT_XT_BEEP, OUTPUT_TANDY}) {
        score({kit::note_on(0, 0, 0, 60), kit::score_end(2000)}, 1);
        pc::setvect(0x08, counting_handler);
        ASSERT_EQ(start(device), LOAD_OK);
        run_ticks(10);
        // 64 timer clocks a pair of samples: 5120 samples are ten score ticks.
        put("fx.pcs", flat_sample(5120, 20));
        const uint16_t time_before = sound_work.score_time;
        const int chained_before = previous_calls;
        const uint64_t t0 = pc::now();
        ASSERT_EQ(sound_driver(SOUND_START_EFFECT, device, 0, "fx.pcs"), LOAD_OK);
        ASSERT_GE(pc::now() - t0, 9 * kTick) << device;
        EXPECT_LE(sound_work.score_time, time_before + 1) << device << ": one held interrupt at most";
        // From here on one step a tick again, at the timer's own rhythm.
        const uint16_t time_after = sound_work.score_time;
        run_ticks(8);
        EXPECT_NEAR(sound_work.score_time - time_after, 8, 1) << device;
        EXPECT_LE(previous_calls - chained_before, 3) << device << ": the clock lost the ticks the effect held";
        sound_driver(SOUND_STOP);
        sound_driver(SOUND_FREE_EFFECTS);
    }
}

// A score playing from a block that compaction moves goes on exactly as it
// would have; what the freed space is then filled with is never played.
TEST_F(Sequencer, ABlockThatMovesWhilePlayingTakesItsVoicesWithIt) {
    auto run = [&](bool free_midway) {
        std::memset(&sound_work, 0, sizeof sound_work);
        sound_work.measured = 1;
        sound_work.measured_voices = 4;
        sound_driver(SOUND_INIT_POOL, 0, 0, test_pool + sizeof test_pool - 1, test_pool);
        put("below.pcs", flat_sample(5000, 3));
        kit::Sample inst;
        for (int i = 0; i < 3000; ++i) inst.samples.push_back(uint8_t((i * 7) % 61));
        inst.loop_start = 1000;
        inst.loop_end = 2900;
        put("inst.pcs", kit::encode_sample(inst));
        kit::Score s;
        s.instruments = {"inst.pcs"};
        s.events = {kit::note_on(1, 0, 0, 62), kit::note_on(2, 1, 0, 55), kit::note_off(30, 0), kit::score_end(60)};
        put("s.zzz", kit::encode_score(s));
        EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "below.pcs"), LOAD_OK);
        EXPECT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
        const uint16_t before = sound_work.score_block;
        run_ticks(10);
        const size_t from = port_writes.size();
        if (free_midway) {
            sound_driver(SOUND_FREE_EFFECTS);
            EXPECT_LT(sound_work.score_block, before);
            // Loud bytes where the score and its instrument were.
            put("loud.pcs", flat_sample(5000, 63));
            EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "loud.pcs"), LOAD_OK);
        }
        run_ticks(60);
        EXPECT_FALSE(playing());
        return pulses(from);
    };
    const auto kept = run(false);
    const auto moved = run(true);
    ASSERT_GT(kept.size(), 10000u);
    EXPECT_EQ(moved, kept);
}

TEST_F(Sequencer, AFreedBlockIsNoLongerPlayed) {
    score({kit::score_end(300)});
    put("fx.pcs", flat_sample(20000, 64));
    ASSERT_EQ(start(OUTPUT_SPEAKER_HIFI), LOAD_OK);
    ASSERT_EQ(sound_driver(SOUND_START_EFFECT, OUTPUT_SPEAKER_HIFI, 0, "fx.pcs"), LOAD_OK);
    run_for(20 * kHifi);
    EXPECT_EQ(pulses(port_writes.size() - 4).back(), (64 + 96) / 4);
    // The effect goes while it plays: its voice falls silent at once.
    sound_driver(SOUND_FREE_EFFECTS);
    const size_t from = port_writes.size();
    run_for(20 * kHifi);
    for (uint8_t p : pulses(from)) EXPECT_EQ(p, 32);
    EXPECT_TRUE(playing());
    // The scores go while one plays: the handler stops.
    sound_driver(SOUND_FREE_SCORES);
    EXPECT_FALSE(playing());
}

TEST_F(Sequencer, ScoresThatPointOutsideThemselvesEndOrDoNothing) {
    struct Case {
        const char* what;
        std::vector<kit::ScoreEvent> events;
        bool ends;
    };
    // Offsets past the score, notes and voices past the tables.
    const Case cases[] = {
        {"a jump past the end", {kit::jump_to(2, 5000, 0)}, true},
        // Its time field there is far off: the score waits, reading nothing outside.
        {"a repeat into the header", {kit::repeat_back(2, 3, 1, 0), kit::score_end(4)}, false},
        {"a jump to the last byte", {kit::jump_to(2, 0, 0)}, true},
        {"a note past the tables", {kit::note_on(0, 0, 0, 300), kit::score_end(5)}, true},
        {"an instrument past the slots", {kit::note_on(0, 0, 40, 60), kit::score_end(5)}, true},
        {"an instrument with no sample", {kit::note_on(0, 0, 5, 60), kit::score_end(5)}, true},
        {"a voice past the four", {kit::note_on(0, 9, 0, 60), kit::note_off(1, 12), kit::score_end(5)}, true},
        {"no end", {kit::note_on(0, 0, 0, 60)}, true},
    };
    for (const Case& c : cases) {
        kit::Score s;
        s.instruments = {"inst.pcs"};
        s.events = c.events;
        put("inst.pcs", flat_sample(100, 50));
        Bytes file = kit::encode_score(s);
        if (std::string(c.what) == "a jump to the last byte") {
            // The target is the score's last byte: no whole event there.
            file[kit::event_offset(s, 0) + 3] = uint8_t(file.size() - 1);
        }
        put("s.zzz", file);
        for (int16_t device = 0; device <= 4; ++device) {
            ASSERT_EQ(start(device), LOAD_OK) << c.what;
            run_ticks(12);
            EXPECT_EQ(playing(), !c.ends) << c.what << " on " << device;
            sound_driver(SOUND_STOP);
            sound_driver(SOUND_FREE_SCORES);
        }
    }
}

TEST_F(Sequencer, TheStopGivesTheTimerBackAndSilencesEveryOutput) {
    score({kit::note_on(0, 0, 0, 69), kit::note_on(0, 3, 0, 57), kit::score_end(5000)});
    for (int16_t device = 0; device <= 4; ++device) {
        pc::setvect(0x08, counting_handler);
        ASSERT_EQ(start(device), LOAD_OK);
        run_ticks(5);
        const size_t from = port_writes.size();
        sound_driver(SOUND_STOP);
        EXPECT_EQ(pc::getvect(0x08), counting_handler);
        const auto control = writes_to(0x43, from);
        ASSERT_FALSE(control.empty());
        EXPECT_EQ(control[0].value, 0x36);
        const auto counts = writes_to(0x40, from);
        ASSERT_EQ(counts.size(), 2u);
        EXPECT_EQ(counts[0].value | counts[1].value, 0);  // 65,536
        EXPECT_EQ(pc::inp(0x61) & 3, 0);
        std::vector<uint8_t> chip;
        for (const PortWrite& w : writes_to(0xC0, from)) chip.push_back(w.value);
        for (uint8_t silence : {0x9F, 0xBF, 0xDF, 0xFF})
            EXPECT_NE(std::find(chip.begin(), chip.end(), silence), chip.end()) << device;
        EXPECT_TRUE(writes_to(0x37A, from).back().value & 8);
        // Nothing more is written after the stop.
        const size_t after = port_writes.size();
        run_ticks(5);
        EXPECT_TRUE(writes_to(0x42, after).empty());
        EXPECT_TRUE(writes_to(0xC0, after).empty());
    }
}

}  // namespace
