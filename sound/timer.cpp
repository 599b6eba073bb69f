// The driver's hold on the timer interrupt: starting and stopping it for
// one of the five outputs, and the five handlers, which mix or pick the
// voices, drive their output, step the score and pass the standard 18.2
// ticks a second on to the handler they found.
#include "sound/driver.h"
#include "sound/timer_rate.h"
#include "sound/work.h"

// Ports.
constexpr uint16_t PIC_COMMAND = 0x20;  // 8259: 20h is the non-specific end of interrupt
constexpr uint8_t END_OF_INTERRUPT = 0x20;
constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CHANNEL2 = 0x42;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint16_t SPEAKER_PORT = 0x61;  // bit 0 gates timer 2, bit 1 lets its output reach the speaker
constexpr uint8_t SPEAKER_BITS = 0x03;
constexpr uint8_t SPEAKER_GATE = 0x01;
constexpr uint8_t TANDY_ROUTING = 0x60;  // Tandy 1000: bits 5 and 6 route the sound chip to the speaker
constexpr uint8_t PORT61_KEPT = 0x0C;    // bits 2 and 3 are kept as found; bits 4-7 read back as status
constexpr uint16_t TANDY_CHIP = 0xC0;
constexpr uint16_t PRINTER_DATA = 0x378;
constexpr uint16_t PRINTER_CONTROL = 0x37A;
constexpr uint8_t SOUND_SOURCE_SELECT = 0x08;  // bit 3: set deselects the Sound Source, a pulse strobes a byte in

// Timer control words: channel in bits 6-7, access in 4-5, mode in 1-3.
constexpr uint8_t CH2_ONE_SHOT_LOW = 0x92;  // channel 2, low byte only, mode 1
constexpr uint8_t CH2_SQUARE = 0xB6;        // channel 2, low then high byte, mode 3
constexpr uint8_t CH0_SQUARE_LOW = 0x16;    // channel 0, low byte only, mode 3
constexpr uint8_t CH0_SQUARE = 0x36;        // channel 0, low then high byte, mode 3

constexpr uint8_t TIMER_VECTOR = 0x08;
constexpr int16_t DRIVER_HANDLERS = 5;
static pc::Handler const driver_handlers[DRIVER_HANDLERS] = {speaker_hifi_isr, speaker_lofi_isr, speaker_beep_isr,
                                                             tandy_chip_isr, sound_source_isr};

bool driver_handler_installed()
{
    const pc::Handler h = pc::getvect(TIMER_VECTOR);
    for (pc::Handler own : driver_handlers)
        if (h == own)
            return true;
    return false;
}

void start_sound_timer()
{
    SOUND_WORK& w = sound_work;
    const unsigned saved = pc::save_flags();
    pc::disable();
    w.score_subtick = 0;
    w.score_time = 0;
    for (VOICE& v : w.voices)
        v.position = SILENT;
    w.pending_effect = -1;
    if (w.current_voices < 1)
        w.current_voices = 1;
    if (w.current_voices > VOICES)
        w.current_voices = VOICES;
    // A handler of ours in the vector is not the one to chain to. The one
    // found is called at the rate it had, and gets it back at the stop.
    if (!driver_handler_installed()) {
        w.previous_vector = pc::getvect(TIMER_VECTOR);
        w.found_count = channel0_count;
        w.chain_clocks = 0;
    }
    w.port61 = (uint8_t)(pc::inp(SPEAKER_PORT) & PORT61_KEPT);
    pc::Handler handler = speaker_hifi_isr;
    switch (w.current_device) {
    case OUTPUT_SPEAKER_HIFI:
        w.chain_countdown = 1024;
        pc::outp(PIT_CONTROL, CH2_ONE_SHOT_LOW);
        program_channel0(CH0_SQUARE_LOW, 64);  // 18,643 interrupts a second
        handler = speaker_hifi_isr;
        break;
    case OUTPUT_SPEAKER_LOFI:
        w.chain_countdown = 512;
        pc::outp(PIT_CONTROL, CH2_ONE_SHOT_LOW);
        program_channel0(CH0_SQUARE_LOW, 128);  // 9,322 a second
        handler = speaker_lofi_isr;
        break;
    case OUTPUT_XT_BEEP:
        w.chain_countdown = 4;
        pc::outp(PIT_CONTROL, CH2_SQUARE);
        program_channel0(CH0_SQUARE, SCORE_TICK_COUNT);  // 72.8 a second
        handler = speaker_beep_isr;
        break;
    case OUTPUT_TANDY:
        w.chain_countdown = 4;
        pc::outp(TANDY_CHIP, 0xFF);  // the noise channel silent
        w.port61 = (uint8_t)(w.port61 | TANDY_ROUTING);
        pc::outp(SPEAKER_PORT, w.port61);
        // Voice 3 sounds on the speaker as a square wave, whatever an
        // earlier output left in timer channel 2.
        pc::outp(PIT_CONTROL, CH2_SQUARE);
        // Channel 0 takes low then high byte since the last stop. Taking
        // over from a mixing output, it takes the low byte alone: the two
        // bytes would be two counts, the second one 64.
        if (channel0_low_byte_only) {
            program_channel0(CH0_SQUARE, SCORE_TICK_COUNT);
        } else {
            pc::outp(PIT_CHANNEL0, (uint8_t)SCORE_TICK_COUNT);
            pc::outp(PIT_CHANNEL0, (uint8_t)(SCORE_TICK_COUNT >> 8));
            channel0_count = SCORE_TICK_COUNT;
        }
        handler = tandy_chip_isr;
        break;
    default:  // OUTPUT_SOUND_SOURCE
        w.chain_countdown = 512;
        pc::outp(PIT_CONTROL, CH2_ONE_SHOT_LOW);
        program_channel0(CH0_SQUARE_LOW, 128);
        w.printer_control = (uint8_t)(pc::inp(PRINTER_CONTROL) & ~SOUND_SOURCE_SELECT);
        pc::outp(PRINTER_CONTROL, w.printer_control);
        handler = sound_source_isr;
        break;
    }
    pc::setvect(TIMER_VECTOR, handler);
    pc::restore_flags(saved);
}

static void silence_chip_tones()
{
    pc::outp(TANDY_CHIP, 0x9F);  // channels 0, 1 and 2 at full attenuation
    pc::outp(TANDY_CHIP, 0xBF);
    pc::outp(TANDY_CHIP, 0xDF);
}

// The speaker bits cleared; the Tandy's routing stays as the driver set it.
static void speaker_off()
{
    pc::outp(SPEAKER_PORT, (uint8_t)(sound_work.port61 & ~SPEAKER_BITS));
}

static void deselect_sound_source()
{
    pc::outp(PRINTER_CONTROL, (uint8_t)(pc::inp(PRINTER_CONTROL) | SOUND_SOURCE_SELECT));
}

void stop_sound_timer()
{
    SOUND_WORK& w = sound_work;
    const unsigned saved = pc::save_flags();
    pc::disable();
    // The rate found: the standard one, or the one a handler found in the
    // vector runs at.
    program_channel0(CH0_SQUARE, w.found_count);
    if (w.previous_vector)
        pc::setvect(TIMER_VECTOR, w.previous_vector);
    deselect_sound_source();
    speaker_off();
    silence_chip_tones();
    pc::restore_flags(saved);
}

void silence_outputs()
{
    const unsigned saved = pc::save_flags();
    pc::disable();
    for (VOICE& v : sound_work.voices)
        v.position = SILENT;
    sound_work.pending_effect = -1;
    deselect_sound_source();
    speaker_off();
    silence_chip_tones();
    pc::outp(TANDY_CHIP, 0xFF);
    pc::restore_flags(saved);
}

// ---- the handlers ------------------------------------------------------------------

// The mix of the first voice-count voices, advancing each by `steps` times
// its step. An idle voice adds 32; the 8-bit sum wraps.
static uint8_t mix_voices(SOUND_WORK& w, uint16_t steps)
{
    uint8_t sum = 0;
    for (int16_t k = 0; k < w.current_voices; k++) {
        VOICE& v = w.voices[k];
        if (v.position >= v.end) {
            v.held = 0;
            sum = (uint8_t)(sum + IDLE_LEVEL);
            continue;
        }
        sum = (uint8_t)(sum + w.base[(uint32_t)v.data * PARAGRAPH + v.position]);
        const uint16_t f = (uint16_t)(v.fraction + v.step * steps);
        v.fraction = (uint8_t)f;
        v.position = (uint16_t)(v.position + (f >> 8));
        if (v.position >= v.loop_end)
            v.position = (uint16_t)(v.position - v.loop_end + v.loop_start);
    }
    return sum;
}

// A pulse of `width` timer clocks on the speaker: the count for the
// one-shot, then a rising edge of its gate.
static void speaker_pulse(SOUND_WORK& w, uint8_t width)
{
    pc::outp(PIT_CHANNEL2, width);
    pc::outp(SPEAKER_PORT, (uint8_t)(w.port61 | SPEAKER_BITS));
    pc::outp(SPEAKER_PORT, (uint8_t)(w.port61 | (SPEAKER_BITS & ~SPEAKER_GATE)));
}

// Every handler acknowledges its interrupt and enables interrupts before
// the score step, except on the interrupts it passes on: the previous
// handler acknowledges those itself, and once is enough. True for those.
// They come at the rate the previous handler had when the driver took the
// timer: each interrupt of the driver's adds its own timer clocks, and a
// period of that rate's gathered passes one on.
static bool acknowledge(SOUND_WORK& w)
{
    w.chain_clocks += channel0_clocks(channel0_count);
    const uint32_t found = channel0_clocks(w.found_count);
    const bool chain = w.chain_clocks >= found;
    if (chain)
        w.chain_clocks -= found;
    else
        pc::outp(PIC_COMMAND, END_OF_INTERRUPT);
    pc::enable();
    return chain;
}

// The chain countdown runs from `reload` down to 1 and round again: the
// Sound Source's output keeps its beat by it.
static void pass_on(SOUND_WORK& w, pc::REGS& r, bool chain, uint16_t reload)
{
    if (w.chain_countdown <= 1)
        w.chain_countdown = reload;
    else
        w.chain_countdown--;
    if (!chain)
        return;
    if (w.previous_vector)
        w.previous_vector(r);
    else
        pc::outp(PIC_COMMAND, END_OF_INTERRUPT);
}

// The tone outputs step the score on every interrupt.
static void handler_tail(pc::REGS& r, uint16_t reload)
{
    SOUND_WORK& w = sound_work;
    const bool chain = acknowledge(w);
    score_step();
    pass_on(w, r, chain, reload);
}

// The mixing outputs start a waiting effect on voice 0 instead of a score
// step; otherwise the score steps when the sub-tick wraps.
static void mixing_tail(pc::REGS& r, uint8_t subtick, uint16_t reload)
{
    SOUND_WORK& w = sound_work;
    const bool chain = acknowledge(w);
    if (w.pending_effect >= 0 && w.pending_effect < SAMPLE_SLOTS) {
        const SAMPLE_SLOT& s = w.slots[w.pending_effect];
        VOICE& v = w.voices[0];
        v.data = s.data;
        v.loop_start = s.loop_start;
        v.loop_end = s.loop_end;
        v.end = s.end;
        v.position = 0;
        v.step = w.pending_step;
        v.fraction = 0;
        v.held = -1;
        w.pending_effect = -1;
    } else {
        w.score_subtick = (uint8_t)(w.score_subtick + subtick);
        if (w.score_subtick == 0)
            score_step();
    }
    pass_on(w, r, chain, reload);
}

// Output 0: 18,643 a second, the mix / 4 as the width of a pulse in a
// 64-clock period.
void speaker_hifi_isr(pc::REGS& r)
{
    SOUND_WORK& w = sound_work;
    speaker_pulse(w, (uint8_t)(mix_voices(w, 1) >> 2));
    mixing_tail(r, 1, 1024);
}

// Output 1: 9,322 a second, each voice two steps, the whole mix as the
// width of a pulse in a 128-clock period.
void speaker_lofi_isr(pc::REGS& r)
{
    SOUND_WORK& w = sound_work;
    speaker_pulse(w, mix_voices(w, 2));
    mixing_tail(r, 2, 512);
}

// Output 4: as output 1, the mix to the printer port's data lines on three
// interrupts of four (6,991 bytes a second, within the Sound Source's
// 7 kHz), each strobed into its FIFO.
void sound_source_isr(pc::REGS& r)
{
    SOUND_WORK& w = sound_work;
    const uint8_t sum = mix_voices(w, 2);
    if ((w.chain_countdown & 3) != 0) {
        pc::outp(PRINTER_DATA, sum);
        pc::outp(PRINTER_CONTROL, (uint8_t)(w.printer_control | SOUND_SOURCE_SELECT));
        pc::outp(PRINTER_CONTROL, w.printer_control);
    }
    mixing_tail(r, 2, 512);
}

// Output 2: 72.8 a second, one voice at a time as a square wave, the voices
// taking turns by the score time.
void speaker_beep_isr(pc::REGS& r)
{
    SOUND_WORK& w = sound_work;
    int16_t k = (int16_t)(w.score_time & 3);
    if (k >= w.current_voices)
        k = 0;
    int16_t sounding = -1;
    for (int16_t n = 0; n < w.current_voices && sounding < 0; n++) {
        if (w.voices[k].position != SILENT)
            sounding = k;
        k = (int16_t)((k + 1) % w.current_voices);
    }
    if (sounding >= 0) {
        const uint16_t divisor = w.voices[sounding].step;
        pc::outp(PIT_CHANNEL2, (uint8_t)divisor);
        pc::outp(PIT_CHANNEL2, (uint8_t)(divisor >> 8));
        pc::outp(SPEAKER_PORT, (uint8_t)(w.port61 | SPEAKER_BITS));
    } else {
        pc::outp(SPEAKER_PORT, w.port61);
    }
    handler_tail(r, 4);
}

// Output 3: 72.8 a second, voices 0-2 on the sound chip's tone channels,
// voice 3 on the speaker.
void tandy_chip_isr(pc::REGS& r)
{
    SOUND_WORK& w = sound_work;
    for (int16_t k = 0; k < w.current_voices; k++) {
        const VOICE& v = w.voices[k];
        // Latch bytes: 1, channel in bits 5-6, bit 4 set for attenuation.
        const uint8_t attenuation = (uint8_t)(0x80 | ((2 * k + 1) << 4));
        if (v.position == SILENT) {
            if (k == 3)
                pc::outp(SPEAKER_PORT, w.port61);
            else
                pc::outp(TANDY_CHIP, (uint8_t)(attenuation | 0x0F));
        } else if (k == 3) {
            pc::outp(PIT_CHANNEL2, (uint8_t)v.step);
            pc::outp(PIT_CHANNEL2, (uint8_t)(v.step >> 8));
            pc::outp(SPEAKER_PORT, (uint8_t)(w.port61 | SPEAKER_BITS));
        } else {
            pc::outp(TANDY_CHIP, (uint8_t)(0x80 | (k << 5) | (uint8_t)v.step));
            pc::outp(TANDY_CHIP, (uint8_t)(v.step >> 8));
            pc::outp(TANDY_CHIP, attenuation);  // full volume
        }
    }
    handler_tail(r, 4);
}
