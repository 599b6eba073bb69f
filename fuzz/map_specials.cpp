// A map file of any bytes whose special squares run through the
// interpreter: each special is run by itself, then the party steps onto a
// square of each and follows the chain of entries. Every condition, action
// and value from the file (codes, item, spell, monster and special
// numbers, pictures, flags, damage types, positions, map names) stays
// inside its table, the party and the groups stay whole, the party stays
// on the map, and every run ends. The starter kit's pictures are there, so
// that the scenes the squares open (the shop, the review board, the chest,
// fights, monsters asking to join) are played as in the game; whatever
// waits for input gets keys that lead out of it.
//
// The guild is left out: a file's line that opens it runs nothing here,
// since the guild's own menu is not about values from a map.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/clock.h"
#include "engine/combat.h"
#include "engine/damage.h"
#include "engine/encounters.h"
#include "engine/loaders.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "engine/specials.h"
#include "engine/tables.h"
#include "game_harness.h"
#include "loader_harness.h"
#include "pc/keyboard.h"
#include "screen/text.h"
#include "screen/view.h"

namespace {

// Keys for whatever waits: Enter for the boxes and typed answers, "i" to
// ignore a map that is not there, the answers of questions and menus, the
// fight's melee and attack, the chest's search and opening, and Esc and "d"
// that leave the scenes. Each comes four times as often as "1": in a fight
// "1" opens the first member's view, which draws his picture and then the
// monsters' again, and the view's own paths are met within a few views.
const char* const kAnswers[] = {
    "Enter", "i", "y", "m", "a", "f", "o", "n", "d", "Esc", "Esc",  //
    "Enter", "i", "y", "m", "a", "f", "o", "n", "d", "Esc", "Esc",  //
    "Enter", "i", "y", "m", "a", "f", "o", "n", "d", "Esc", "Esc",  //
    "Enter", "i", "y", "m", "a", "f", "o", "n", "d", "Esc", "Esc", "1"};

// The keys come in an order of their own, the same for every input: in a
// fixed cycle a scene can meet the same key at the same menu again and again
// (a fight whose every refusal waits away as many keys as the cycle holds
// never ends).
constexpr size_t kAnswerCount = sizeof kAnswers / sizeof kAnswers[0];
uint32_t order = 1;
pc::KeyPair answer_key[kAnswerCount];  // kAnswers, looked up at the start
pc::KeyPair next_answer() {
    order = order * 1103515245u + 12345u;
    return answer_key[(order >> 16) % kAnswerCount];
}
game_harness::AnsweringClock answering_clock(next_answer);

void check_state() {
    if (party_size < 0 || party_size > MAX_PARTY) std::abort();
    if (group_count < 0 || group_count > MAX_GROUPS) std::abort();
    for (int16_t g = 0; g < group_count; g++)
        if (groups[g].count < 0 || groups[g].count > GROUP_SIZE) std::abort();
    if (special_count < 0 || special_count > MAX_SPECIALS) std::abort();
    if (running_spell_count < 0 || running_spell_count > RUNNING_SPELL_SLOTS) std::abort();
    if (trap_guard < 0) std::abort();
    if (std::memchr(last_input, 0, sizeof last_input) == nullptr) std::abort();
    if (party_x < 0 || party_x >= MAP_SIZE || party_row < 0 || party_row >= MAP_SIZE) std::abort();
    if (party_facing < 0 || party_facing > 3) std::abort();
}

// The party of four, whole, with a little gold.
void fresh_party() {
    for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
    party_size = 4;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    pc::set_backend(&answering_clock);
    for (size_t i = 0; i < kAnswerCount; i++) answer_key[i] = game_harness::key_named(kAnswers[i]);
    namespace fs = std::filesystem;
    const fs::path starter = fs::path(TORV_BUILD_DIR) / "starter";
    const fs::path folder = fuzz_harness::machine_folder;
    std::error_code ec;
    for (const char* f : {"kvscreen.pic", "kvscreen.pac", "extra.pic"}) fs::copy_file(starter / f, folder / f, ec);
    // The scenes' pictures served from memory: a scene opens several, and
    // each look-up on disk would read the whole folder for the name.
    for (const char* sub : {"pics", "newdpics"})
        for (const fs::directory_entry& e : fs::directory_iterator(starter / sub, ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            const std::string name = std::string(sub) + "\\" + e.path().filename().string();
            fuzz_harness::serve_bytes(name.c_str(), bytes);
        }
    load_play_screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_harness::fresh_rolls();
    // The last byte of the input chooses day or night and the party's
    // facing; the rest is the map file.
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    order = 1;
    fill_builtin_tables();
    fresh_party();
    running_spell_count = 0;
    group_count = 0;
    in_combat = 0;
    song_type = -1;
    song_player = -1;
    light_mask = 0;
    trap_guard = 0;
    global_flags = 0;
    set_time_of_day(choice & 1 ? 8000 : 1000);
    text_scroll_speed = 3;
    fuzz_harness::serve_sized_file("fuzz.map", data, size > 0 ? size - 1 : 0, MAP_HEAD_SIZE + 31 * SPECIAL_SIZE);
    party_x = -1;
    go_to_map("fuzz", 10, 10, int16_t(choice >> 1 & 3));
    // A map that could not be read leaves the empty one: the party is on it
    // all the same.
    if (party_x < 0) return 0;
    for (int16_t s = 0; s < special_count; s++)
        for (SPECIAL_LINE& l : special_table[s].lines) {
            if (l.then_action == ACT_GUILD) l.then_action = ACT_NOTHING;
            if (l.else_action == ACT_GUILD) l.else_action = ACT_NOTHING;
        }
    check_state();

    const int16_t specials = special_count;
    for (int16_t s = 0; s < specials && s < special_count; s++) {
        run_special(s);
        if (group_count != 0) std::abort();
        check_state();
        if (party_dead_from(0)) fresh_party();
    }
    // Onto a square of each special from the one south of it, as a step
    // would, and on along the chain.
    for (int16_t s = 0; s < special_count; s++) {
        int16_t column = -1, row = -1;
        for (int16_t r = 0; r < MAP_SIZE && column < 0; r++)
            for (int16_t c = 0; c < MAP_SIZE; c++)
                if (current_map.squares[r][c].special == s) {
                    column = c;
                    row = r;
                    break;
                }
        if (column < 0) continue;
        party_x = column;
        party_row = int16_t((row + 1) % MAP_SIZE);
        party_facing = FACING_NORTH;
        step_forward();
        enter_square();
        check_state();
        if (party_dead_from(0)) fresh_party();
    }
    in_combat = 0;
    group_count = 0;
    fuzz_harness::drop_keys();
    return 0;
}
