/*
 * Encodes one record at a time into a stack buffer of its exact file size and passes that to
 * write_block, so the file layout comes from the encoders and not from the structs' memory layout.
 */
#include "engine/writers.h"

#include "screen/general.h"

int32_t write_item_record(pc::File* file, const ITEM* item)
{
    uint8_t bytes[ITEM_SIZE];
    encode_item(item, bytes);
    // A short write is only passed on, not reported or retried.
    return write_block(file, bytes, ITEM_SIZE);
}

int32_t write_spell_record(pc::File* file, const SPELL* spell)
{
    uint8_t bytes[SPELL_SIZE];
    encode_spell(spell, bytes);
    return write_block(file, bytes, SPELL_SIZE);
}

int32_t write_monster_record(pc::File* file, const MONSTER* monster)
{
    uint8_t bytes[MONSTER_SIZE];
    encode_monster(monster, bytes);
    return write_block(file, bytes, MONSTER_SIZE);
}

// Exactly MAP_HEAD_SIZE bytes go out, whatever the size of MAP in memory.
int32_t write_map_head(pc::File* file, const MAP* map)
{
    uint8_t bytes[MAP_HEAD_SIZE];
    encode_map(map, bytes);
    return write_block(file, bytes, MAP_HEAD_SIZE);
}

int32_t write_special_record(pc::File* file, const SPECIAL* special)
{
    uint8_t bytes[SPECIAL_SIZE];
    encode_special(special, bytes);
    return write_block(file, bytes, SPECIAL_SIZE);
}

int32_t write_location_record(pc::File* file, const LOCATION* location)
{
    uint8_t bytes[LOCATION_SIZE];
    encode_location(location, bytes);
    return write_block(file, bytes, LOCATION_SIZE);
}
