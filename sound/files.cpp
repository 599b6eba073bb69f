// The driver's loaders: SAMPLE files (effects and instruments) and SCORE
// files with the instruments they name, read whole into blocks of the pool.
// Every file is outside input: its header's lengths, loop points and names
// are taken only as far as the file's own bytes reach.
#include <cstring>

#include "sound/driver.h"
#include "sound/work.h"

uint16_t read_word(const uint8_t* at)
{
    return (uint16_t)(at[0] | (at[1] << 8));
}

// A name that does not fit a name entry can never be found again: the
// block would be loaded anew at every use.
static bool name_fits(const char* name)
{
    return std::strlen(name) < (size_t)SOUND_NAME_SIZE;
}

// Steps 1 to 6 of a load: look the file up, make its block, name it, read
// it. `name` is the path exactly as given.
static int16_t load_block(const char* name, int16_t kind)
{
    if (!name_fits(name))
        return LOAD_UNREADABLE;
    pc::ffblk found;
    if (pc::findfirst(name, &found, 0) != 0)
        return LOAD_NOT_FOUND;
    if (found.ff_fsize >= 65536)
        return LOAD_TOO_BIG;
    const uint16_t size = (uint16_t)found.ff_fsize;
    const int16_t slot = count_block_slots(kind);
    const int32_t start = alloc_block(slot, kind, (uint16_t)(size / PARAGRAPH + 1));
    if (start < 0)
        return LOAD_POOL_FULL;
    name_block(slot, kind, name);
    sound_work.bytes[block_entry(slot, kind)] = size;
    pc::File* file = pc::fopen(name, "rb");
    if (file == nullptr) {
        free_block(slot, kind);
        return LOAD_UNREADABLE;
    }
    const size_t got = pc::fread(paragraph_address((uint16_t)start), 1, size, file);
    pc::fclose(file);
    if (got != size) {
        free_block(slot, kind);
        return LOAD_UNREADABLE;
    }
    return LOAD_OK;
}

int16_t load_effect_file(const char* name)
{
    return load_block(name, KIND_EFFECT);
}

bool score_names(int16_t entry, uint16_t* offsets, int16_t* count, uint16_t* events)
{
    const uint8_t* s = paragraph_address(sound_work.blocks[entry].start);
    const uint16_t length = sound_work.bytes[entry];
    if (length < 2 || s[1] > MAX_INSTRUMENTS)
        return false;
    *count = s[1];
    uint16_t at = 2;
    for (int16_t i = 0; i < *count; i++) {
        offsets[i] = at;
        const void* nul = std::memchr(s + at, 0, (size_t)(length - at));
        if (nul == nullptr)
            return false;
        const uint16_t size = (uint16_t)(static_cast<const uint8_t*>(nul) - (s + at));
        if (size >= SOUND_NAME_SIZE)
            return false;
        at = (uint16_t)(at + size + 1);
    }
    *events = at;
    return true;
}

// One instrument of a score: nothing when a block of that name is loaded.
static int16_t load_instrument(const char* name)
{
    if (find_named_block(name, KIND_INSTRUMENT) >= 0)
        return LOAD_OK;
    return load_block(name, KIND_INSTRUMENT);
}

// A score whose instruments cannot all be loaded is freed again, so that a
// later start loads it whole rather than playing it without them. The
// instruments loaded before the failure stay.
int16_t load_score_file(const char* name)
{
    int16_t r = load_block(name, KIND_SCORE);
    if (r != LOAD_OK)
        return r;
    const int16_t slot = (int16_t)(count_block_slots(KIND_SCORE) - 1);
    uint16_t offsets[MAX_INSTRUMENTS];
    int16_t count = 0;
    uint16_t events = 0;
    if (!score_names(block_entry(slot, KIND_SCORE), offsets, &count, &events)) {
        free_block(slot, KIND_SCORE);
        return LOAD_UNREADABLE;
    }
    for (int16_t i = 0; i < count; i++) {
        // The name is copied out: loading may move the score's block.
        char instrument[SOUND_NAME_SIZE];
        const uint8_t* s = paragraph_address(sound_work.blocks[block_entry(slot, KIND_SCORE)].start);
        std::strcpy(instrument, reinterpret_cast<const char*>(s + offsets[i]));  // its NUL lies in the file
        r = load_instrument(instrument);
        if (r != LOAD_OK) {
            free_block(slot, KIND_SCORE);
            return r;
        }
    }
    return LOAD_OK;
}

SAMPLE_SLOT sample_slot_of(int16_t entry)
{
    const SOUND_BLOCK& b = sound_work.blocks[entry];
    const uint16_t size = sound_work.bytes[entry];
    SAMPLE_SLOT slot = {NO_SAMPLE, 0, NO_LOOP, 0};
    if (size < SAMPLE_HEADER_SIZE)
        return slot;
    const uint8_t* h = paragraph_address(b.start);
    slot.data = (uint16_t)(b.start + 1);
    slot.loop_start = read_word(h);
    slot.loop_end = read_word(h + 2);
    slot.end = read_word(h + 4);
    const uint16_t held = (uint16_t)(size - SAMPLE_HEADER_SIZE);
    if (slot.end > held)
        slot.end = held;
    // A loop must start before its end, inside the sample.
    if (slot.loop_end >= slot.end || slot.loop_start >= slot.loop_end) {
        slot.loop_start = 0;
        slot.loop_end = NO_LOOP;
    }
    return slot;
}

uint16_t sample_pitch(int16_t entry)
{
    if (sound_work.bytes[entry] < 8)
        return 60;
    const uint16_t note = read_word(paragraph_address(sound_work.blocks[entry].start) + 6);
    return note < NOTES ? note : 60;
}
