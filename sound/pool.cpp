// The driver's block pool: blocks of whole paragraphs in the driver's part
// of the sound pool, a table of 25 entries in the order of loading, and the
// name each block was loaded by. Blocks lie from the pool's start without
// gaps; freeing one packs the later ones down.
#include <cstring>

#include "sound/work.h"

SOUND_WORK sound_work;

static uintptr_t address_value(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// The start is rounded up to a whole paragraph, the end (the area's last
// byte) down; paragraphs count from the first whole one.
void init_sound_pool(const void* end, const void* start)
{
    SOUND_WORK& w = sound_work;
    const uintptr_t first = (address_value(start) + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH;
    const uintptr_t last = address_value(end);
    w.base = static_cast<uint8_t*>(const_cast<void*>(start)) + (first - address_value(start));
    w.pool_start = w.free_mark = 0;
    w.pool_end = last < first ? 0 : (uint16_t)((last - first) / PARAGRAPH);
    w.free_paragraphs = w.total_paragraphs = (uint16_t)(w.pool_end - w.pool_start);
    w.blocks[0].kind = KIND_END;
}

uint8_t* paragraph_address(uint16_t paragraph)
{
    return sound_work.base + (uint32_t)paragraph * PARAGRAPH;
}

// Entries in use: up to the end mark, or the whole table.
int16_t table_entries()
{
    int16_t n = 0;
    while (n < SOUND_BLOCKS && sound_work.blocks[n].kind != KIND_END)
        n++;
    return n;
}

void name_block(int16_t slot, int16_t kind, const char* name)
{
    const int16_t e = block_entry(slot, kind);
    if (e < 0)
        return;
    // The loaders refuse longer names; this keeps the entry's bound anyway.
    std::strncpy(sound_work.names[e], name, SOUND_NAME_SIZE - 1);
    sound_work.names[e][SOUND_NAME_SIZE - 1] = 0;
}

void find_block(const char* name, int16_t* kind, int16_t* slot)
{
    const int16_t n = table_entries();
    for (int16_t e = 0; e < n; e++) {
        if (std::strcmp(sound_work.names[e], name) == 0) {
            *kind = sound_work.blocks[e].kind;
            *slot = sound_work.blocks[e].slot;
            return;
        }
    }
    *kind = -1;
    *slot = -1;
}

int16_t find_named_block(const char* name, int16_t kind)
{
    const int16_t n = table_entries();
    for (int16_t e = 0; e < n; e++)
        if (sound_work.blocks[e].kind == kind && std::strcmp(sound_work.names[e], name) == 0)
            return e;
    return -1;
}

int16_t count_block_slots(int16_t kind)
{
    int16_t count = 0;
    const int16_t n = table_entries();
    for (int16_t e = 0; e < n; e++)
        if (sound_work.blocks[e].kind == kind && sound_work.blocks[e].slot + 1 > count)
            count = (int16_t)(sound_work.blocks[e].slot + 1);
    return count;
}

int16_t block_entry(int16_t slot, int16_t kind)
{
    const int16_t n = table_entries();
    for (int16_t e = 0; e < n; e++)
        if (sound_work.blocks[e].kind == kind && sound_work.blocks[e].slot == slot)
            return e;
    return -1;
}

int32_t alloc_block(int16_t slot, int16_t kind, uint16_t paragraphs)
{
    SOUND_WORK& w = sound_work;
    if (block_entry(slot, kind) >= 0)
        return -1;
    // The last free paragraph is never handed out; a full table has no room either.
    const int16_t n = table_entries();
    if (w.free_paragraphs <= paragraphs || n >= SOUND_BLOCKS)
        return -2;
    w.blocks[n] = {kind, slot, w.free_mark, paragraphs};
    w.bytes[n] = 0;
    if (n + 1 < SOUND_BLOCKS)
        w.blocks[n + 1].kind = KIND_END;
    w.free_mark = (uint16_t)(w.free_mark + paragraphs);
    w.free_paragraphs = (uint16_t)(w.free_paragraphs - paragraphs);
    return w.blocks[n].start;
}

int32_t block_location(int16_t slot, int16_t kind, uint16_t* paragraphs)
{
    const int16_t e = block_entry(slot, kind);
    if (e < 0)
        return -1;
    *paragraphs = sound_work.blocks[e].paragraphs;
    return sound_work.blocks[e].start;
}

int16_t free_block(int16_t slot, int16_t kind)
{
    SOUND_WORK& w = sound_work;
    const int16_t e = block_entry(slot, kind);
    if (e < 0)
        return -1;
    // Nothing may go on playing from the block once its space is free.
    block_freed(w.blocks[e].start, w.blocks[e].paragraphs);
    const int16_t n = table_entries();
    for (int16_t k = e; k + 1 < n; k++) {
        w.blocks[k] = w.blocks[k + 1];
        w.bytes[k] = w.bytes[k + 1];
        std::memcpy(w.names[k], w.names[k + 1], SOUND_NAME_SIZE);
    }
    w.blocks[n - 1].kind = KIND_END;
    compact_pool();
    return 0;
}

void compact_pool()
{
    SOUND_WORK& w = sound_work;
    const int16_t n = table_entries();
    for (;;) {
        // The blocks from the pool's start to `end` lie without gaps.
        uint16_t end = w.pool_start;
        for (int16_t e = 0; e < n; e++) {
            if (w.blocks[e].start == end) {
                end = (uint16_t)(end + w.blocks[e].paragraphs);
                e = -1;
            }
        }
        // The lowest block at or above the end (of equal ones, the later).
        int16_t lowest = -1;
        for (int16_t e = 0; e < n; e++)
            if (w.blocks[e].start >= end && (lowest < 0 || w.blocks[e].start <= w.blocks[lowest].start))
                lowest = e;
        if (lowest < 0) {
            w.free_mark = end;
            w.free_paragraphs = (uint16_t)(w.total_paragraphs - (end - w.pool_start));
            return;
        }
        // Down to the end, lowest address first; the handler follows the
        // block in the same breath.
        SOUND_BLOCK& b = w.blocks[lowest];
        const unsigned saved = pc::save_flags();
        pc::disable();
        std::memmove(paragraph_address(end), paragraph_address(b.start), (size_t)b.paragraphs * PARAGRAPH);
        block_moved(b.start, end, b.paragraphs);
        b.start = end;
        pc::restore_flags(saved);
    }
}

void free_kind(int16_t kind)
{
    while (count_block_slots(kind) > 0)
        free_block((int16_t)(count_block_slots(kind) - 1), kind);
}
