// Record writers for the editor's saves and Build Game: each record goes out
// through its codec, field by field, pad bytes as 0. Each returns the number
// of bytes written, as write_block does; a caller compares it with the
// record's size and checks the close.
#pragma once

#include <cstdint>

#include "engine/records.h"
#include "pc/pc.h"

int32_t write_item_record(pc::File* file, const ITEM* item);
int32_t write_spell_record(pc::File* file, const SPELL* spell);
int32_t write_monster_record(pc::File* file, const MONSTER* monster);
int32_t write_map_head(pc::File* file, const MAP* map);
int32_t write_special_record(pc::File* file, const SPECIAL* special);
int32_t write_location_record(pc::File* file, const LOCATION* location);
