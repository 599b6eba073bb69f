// What the handler plays from the pool while the main program frees and
// packs blocks. A block that moves takes the handler's references with it
// (the move and the update happen with interrupts off); a block that is
// freed is no longer played: its voices fall silent, its sample slot is
// emptied, a waiting effect from it is dropped, and a freed score stops the
// handler. So the handler never reads moved or freed bytes.
#include "sound/driver.h"
#include "sound/work.h"

static bool inside(uint16_t paragraph, uint16_t start, uint16_t paragraphs)
{
    return paragraph >= start && paragraph - start < paragraphs;
}

void block_freed(uint16_t start, uint16_t paragraphs)
{
    SOUND_WORK& w = sound_work;
    const unsigned saved = pc::save_flags();
    pc::disable();
    if (w.score_block != ONE_NOTE_SCORE && inside(w.score_block, start, paragraphs) && driver_handler_installed())
        stop_sound_timer();
    const int16_t d = w.current_device;
    if (d == OUTPUT_SPEAKER_HIFI || d == OUTPUT_SPEAKER_LOFI || d == OUTPUT_SOUND_SOURCE) {
        for (VOICE& v : w.voices) {
            if (v.position != SILENT && inside(v.data, start, paragraphs)) {
                v.position = SILENT;
                v.held = 0;
            }
        }
    }
    for (int16_t i = 0; i < SAMPLE_SLOTS; i++) {
        if (inside(w.slots[i].data, start, paragraphs)) {
            if (w.pending_effect == i)
                w.pending_effect = -1;
            w.slots[i] = {NO_SAMPLE, 0, NO_LOOP, 0};
        }
    }
    pc::restore_flags(saved);
}

static void follow(uint16_t* paragraph, uint16_t from, uint16_t to, uint16_t paragraphs)
{
    if (inside(*paragraph, from, paragraphs))
        *paragraph = (uint16_t)(*paragraph - from + to);
}

void block_moved(uint16_t from, uint16_t to, uint16_t paragraphs)
{
    SOUND_WORK& w = sound_work;
    if (w.score_block != ONE_NOTE_SCORE)
        follow(&w.score_block, from, to, paragraphs);
    for (VOICE& v : w.voices)
        follow(&v.data, from, to, paragraphs);
    for (SAMPLE_SLOT& s : w.slots)
        follow(&s.data, from, to, paragraphs);
}
