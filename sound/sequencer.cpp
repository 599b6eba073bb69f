// The score sequencer: one event at most per score tick, on every output,
// from the playing score's block (or the driver's own one-note score), and
// the start of a score. Every event is read only where it lies whole inside
// the score; one that does not ends the score as its end event would.
#include <cstring>

#include "sound/driver.h"
#include "sound/work.h"

// {time 0, note on voice 0, instrument 16, note}, {time t, note off voice 0},
// {time 0, end}: an effect through the timer when nothing plays.
uint8_t one_note_score[13] = {0, 0, 0x90, EFFECT_SLOT, 0, 60, 0, 0, 0, 0x80, 0, 0, 0xFF};

static uint8_t* score_bytes()
{
    SOUND_WORK& w = sound_work;
    return w.score_block == ONE_NOTE_SCORE ? one_note_score : paragraph_address(w.score_block);
}

static bool mixing_output()
{
    const int16_t d = sound_work.current_device;
    return d == OUTPUT_SPEAKER_HIFI || d == OUTPUT_SPEAKER_LOFI || d == OUTPUT_SOUND_SOURCE;
}

static void note_off(uint8_t command)
{
    const int16_t k = command & 0x0F;
    if (k >= VOICES)
        return;
    if (mixing_output())
        sound_work.voices[k].loop_end = NO_LOOP;  // the sample plays on to its end
    else
        sound_work.voices[k].position = SILENT;
}

// A note outside the tables, or an instrument the score has no sample for,
// leaves the voice as it is.
static void note_on(uint8_t command, uint16_t instrument, uint16_t note)
{
    SOUND_WORK& w = sound_work;
    const int16_t k = command & 0x0F;
    if (k >= VOICES || note >= NOTES)
        return;
    VOICE& v = w.voices[k];
    if (mixing_output()) {
        if (v.held != 0 || instrument >= SAMPLE_SLOTS || w.slots[instrument].data == NO_SAMPLE)
            return;
        const SAMPLE_SLOT& s = w.slots[instrument];
        v.data = s.data;
        v.loop_start = s.loop_start;
        v.loop_end = s.loop_end;
        v.end = s.end;
        v.step = mixer_step[note];
        v.fraction = 0;
    } else if (w.current_device == OUTPUT_TANDY && k < 3) {
        v.step = tandy_divisor[note];
    } else {
        v.step = speaker_divisor[note];
    }
    v.position = 0;
}

void score_step()
{
    SOUND_WORK& w = sound_work;
    uint8_t* s = score_bytes();
    const uint16_t p = w.score_position;
    const uint32_t left = p < w.score_length ? (uint32_t)(w.score_length - p) : 0;
    if (left < SHORT_EVENT) {
        stop_sound_timer();
        return;
    }
    if (w.score_time < read_word(s + p)) {
        w.score_time++;
        return;
    }
    const uint8_t command = s[p + 2];
    if (command <= 0x8F) {
        note_off(command);
        w.score_position = (uint16_t)(p + SHORT_EVENT);
    } else if (command == 0xFF) {
        stop_sound_timer();
        return;
    } else if (command <= 0xB0) {
        if (left < LONG_EVENT) {
            stop_sound_timer();
            return;
        }
        const uint16_t a = read_word(s + p + 3), b = read_word(s + p + 5);
        if (command <= 0x9F) {
            note_on(command, a, b);
            w.score_position = (uint16_t)(p + LONG_EVENT);
        } else if (command == 0xA0) {
            w.score_position = (uint16_t)(p + LONG_EVENT);  // a repeat whose count is used up
        } else {
            // A repeat lowers its count in the loaded score; a jump (B0h) has none.
            if (command != 0xB0)
                s[p + 2] = (uint8_t)(command - 1);
            for (VOICE& v : w.voices)
                v.position = SILENT;
            w.score_time = b;
            w.score_position = a;
        }
    }
    // Any other command stalls the score here.
    w.score_time++;
}

int16_t start_score(int16_t voices, int16_t device, const char* name)
{
    SOUND_WORK& w = sound_work;
    int16_t entry = find_named_block(name, KIND_SCORE);
    if (entry < 0) {
        const int16_t r = load_score_file(name);
        if (r != LOAD_OK)
            return r;
        entry = find_named_block(name, KIND_SCORE);
    }
    uint16_t offsets[MAX_INSTRUMENTS];
    int16_t count = 0;
    uint16_t events = 0;
    if (entry < 0 || !score_names(entry, offsets, &count, &events))
        return LOAD_UNREADABLE;
    if (device < OUTPUT_SPEAKER_HIFI || device > OUTPUT_SOUND_SOURCE) {
        measured_output(&w.current_device, &w.current_voices);
    } else {
        w.current_device = device;
        w.current_voices = voices;
    }
    const unsigned saved = pc::save_flags();
    pc::disable();
    w.score_block = w.blocks[entry].start;
    w.score_length = w.bytes[entry];
    const uint8_t* s = paragraph_address(w.score_block);
    for (int16_t i = 0; i < MAX_INSTRUMENTS; i++) {
        const int16_t instrument =
            i < count ? find_named_block(reinterpret_cast<const char*>(s + offsets[i]), KIND_INSTRUMENT) : -1;
        w.slots[i] = instrument >= 0 ? sample_slot_of(instrument) : SAMPLE_SLOT{NO_SAMPLE, 0, NO_LOOP, 0};
    }
    w.score_position = events;
    if (w.current_device == OUTPUT_XT_BEEP || w.current_device == OUTPUT_TANDY)
        w.current_voices = s[0];
    start_sound_timer();
    pc::restore_flags(saved);
    return LOAD_OK;
}
