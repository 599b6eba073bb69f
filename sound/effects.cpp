// Sound effects: through the timer on the mixing outputs (joining a running
// handler on voice 0, or as the one-note score), directly with interrupts
// off on the XT beep and Tandy outputs.
#include "sound/driver.h"
#include "sound/work.h"

extern uint8_t one_note_score[13];

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CHANNEL2 = 0x42;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint16_t SPEAKER_PORT = 0x61;
constexpr uint8_t CH2_ONE_SHOT_LOW = 0x92;
constexpr uint8_t CH2_SQUARE = 0xB6;
// A timer that does not count must not hold the program: no wait for a
// bit of channel 0 takes more reads than this.
constexpr int32_t WAIT_READS_MAX = 65536;
// What one turn of the wait for the handler costs: a compare and a jump.
constexpr uint32_t WAIT_TURN_CYCLES = 8;

// The effect's table entry, loading it when it is not in the pool.
static int16_t effect_entry(const char* name, int16_t* entry)
{
    *entry = find_named_block(name, KIND_EFFECT);
    if (*entry >= 0)
        return LOAD_OK;
    const int16_t r = load_effect_file(name);
    if (r != LOAD_OK)
        return r;
    *entry = find_named_block(name, KIND_EFFECT);
    return *entry >= 0 ? LOAD_OK : LOAD_UNREADABLE;
}

int16_t start_effect(int16_t device, const char* name)
{
    SOUND_WORK& w = sound_work;
    if (driver_handler_installed()) {
        device = w.current_device;
    } else if (device < OUTPUT_SPEAKER_HIFI || device > OUTPUT_SOUND_SOURCE) {
        measured_output(&w.current_device, &w.current_voices);
    } else {
        int16_t measured_device;
        measured_output(&measured_device, &w.current_voices);
        w.current_device = device;
    }
    if (w.current_device == OUTPUT_XT_BEEP || w.current_device == OUTPUT_TANDY)
        return play_effect_direct(name);
    return play_effect_timed(name);
}

// Until bit 6 of channel 0's running count (its low byte, read without a
// latch, then the high byte) is `level`.
static void wait_count_bit(uint8_t level)
{
    for (int32_t n = 0; n < WAIT_READS_MAX; n++) {
        const uint8_t low = pc::inp(PIT_CHANNEL0);
        pc::inp(PIT_CHANNEL0);
        if (((low >> 6) & 1) == level)
            return;
    }
}

// A pulse of `width` clocks: the one-shot's count, then a rising edge of its
// gate with the speaker on (port 61h as it was, bits 0 and 1 set, then bit 0
// cleared).
static void pulse(uint8_t port61, uint8_t width)
{
    pc::outp(PIT_CHANNEL2, width);
    pc::outp(SPEAKER_PORT, (uint8_t)(port61 | 0x03));
    pc::outp(SPEAKER_PORT, (uint8_t)(port61 | 0x02));
}

// The samples as pulse widths, two to every turn of bit 6 of the timer's
// count; the pitch note is not used, and a running score stands still.
int16_t play_effect_direct(const char* name)
{
    int16_t entry;
    const int16_t r = effect_entry(name, &entry);
    if (r != LOAD_OK)
        return r;
    const SAMPLE_SLOT s = sample_slot_of(entry);
    pc::outp(PIT_CONTROL, CH2_ONE_SHOT_LOW);
    pc::disable();
    // Bits 2 and 3 as found; bits 4-7 read back as status.
    const uint8_t port61 = (uint8_t)(pc::inp(SPEAKER_PORT) & 0x0C);
    if (s.data != NO_SAMPLE) {
        const uint8_t* samples = paragraph_address(s.data);
        // An odd length plays one byte more; the block always has it.
        for (uint32_t i = 0; i < s.end; i += 2) {
            pulse(port61, samples[i]);
            wait_count_bit(1);
            pulse(port61, samples[i + 1]);
            wait_count_bit(0);
        }
    }
    pc::outp(SPEAKER_PORT, port61);
    pc::outp(PIT_CONTROL, CH2_SQUARE);
    pc::enable();
    return LOAD_OK;
}

int16_t play_effect_timed(const char* name)
{
    SOUND_WORK& w = sound_work;
    int16_t entry;
    const int16_t r = effect_entry(name, &entry);
    if (r != LOAD_OK)
        return r;
    const uint16_t note = sample_pitch(entry);
    if (driver_handler_installed()) {
        // The handler takes one effect at a time; a stopped handler takes none.
        while (w.pending_effect != -1 && driver_handler_installed())
            pc::spend_cycles(WAIT_TURN_CYCLES);
        w.slots[EFFECT_SLOT] = sample_slot_of(entry);
        w.pending_step = mixer_step[note];
        w.pending_effect = EFFECT_SLOT;  // last: the handler may take it at once
        if (driver_handler_installed())
            return LOAD_OK;
    }
    // Nothing plays: the effect is the one-note score, whose note off at t
    // ticks lets the sample end and whose end, a tick later, stops the timer.
    const SAMPLE_SLOT s = sample_slot_of(entry);
    const uint16_t t = (uint16_t)(s.end / mixer_step[note]);
    one_note_score[5] = (uint8_t)note;
    one_note_score[6] = 0;
    one_note_score[7] = (uint8_t)t;
    one_note_score[8] = (uint8_t)(t >> 8);
    const unsigned saved = pc::save_flags();
    pc::disable();
    w.slots[EFFECT_SLOT] = s;
    w.score_block = ONE_NOTE_SCORE;
    w.score_position = 0;
    w.score_length = sizeof one_note_score;
    start_sound_timer();
    pc::restore_flags(saved);
    return LOAD_OK;
}
