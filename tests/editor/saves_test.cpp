// Saving the tables and the spell list over a file that is there: a save
// that cannot be written whole, or whose file cannot be made, leaves the old
// file as it was, says so, and leaves the table in memory alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/saves.h"
#include "editor/spell_list.h"
#include "editor_fixture.h"
#include "editor_machine.h"
#include "pc/dos_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Saves = editor_test::EditorMachine;

const Bytes kOld = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

enum Kind { ITEMS, SPELLS, MONSTERS, SPELL_LIST };
struct Save {
    Kind kind;
    const char* file;
    const char* write_failure;
    const char* create_failure;
    bool disk_box;  // the open failure is asked about first
};
const Save kSaves[] = {
    {ITEMS, "old.itm", "Error while writing item file", "Unable to create item file!", true},
    {SPELLS, "old.spl", "Error while writing spell file", "Unable to create spell file!", false},
    {MONSTERS, "old.mon", "Error while writing monster file", "Unable to create monster file!", true},
    {SPELL_LIST, "old.txt", "Error writing spell list", "No spell list produced\n", true},
};

class SaveOver : public Saves {
protected:
    // Picks the old file: in the table saves the second name of the list
    // (after DEFAULT), for the spell list typed.
    void choose_old_file(const Save& s) {
        if (s.kind == SPELL_LIST) {
            type(s.file);
            keys({"Enter"});
        } else {
            keys({"Down", "Enter"});
        }
    }
    void run(const Save& s) {
        switch (s.kind) {
        case ITEMS: save_items(); break;
        case SPELLS: save_spells(); break;
        case MONSTERS: save_monsters(); break;
        default: print_spell_list(); break;
        }
    }
    // Nothing of a save is left beside the files.
    bool no_leftovers() const {
        for (const auto& e : std::filesystem::directory_iterator(dir()))
            if (e.path().filename().string()[0] == '.') return false;
        return true;
    }
};

TEST_F(SaveOver, AShortWriteKeepsTheOldFile) {
    for (const Save& s : kSaves) {
        SCOPED_TRACE(s.file);
        put(s.file, kOld);
        const size_t before = transcript().size();
        const ITEM first_item = item_table[0];
        choose_old_file(s);
        keys({"Enter"});  // closes the message
        pc::dos_limit_free_space(100);
        run(s);
        pc::dos_limit_free_space(-1);
        EXPECT_EQ(file(s.file), kOld);
        EXPECT_EQ(transcript().substr(before), std::string("[message] ") + s.write_failure + "\n");
        EXPECT_TRUE(no_leftovers());
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(std::memcmp(&item_table[0], &first_item, sizeof first_item), 0);
    }
}

TEST_F(SaveOver, AFileThatCannotBeMadeKeepsTheOldFile) {
    for (const Save& s : kSaves) {
        SCOPED_TRACE(s.file);
        put(s.file, kOld);
        ::chmod((dir() / s.file).c_str(), 0444);  // read-only, as DOS has it
        const size_t before = transcript().size();
        choose_old_file(s);
        if (s.disk_box) keys({"i"});
        keys({"Enter"});
        run(s);
        EXPECT_EQ(file(s.file), kOld);
        std::string shown = std::string("[message] ") + s.create_failure + "\n";
        if (s.disk_box) {
            std::string name = s.file;
            if (s.kind != SPELL_LIST)
                for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            shown = "[disk] " + name + (s.kind == SPELL_LIST ? " wt\n" : " wb\n") + shown;
        }
        EXPECT_EQ(transcript().substr(before), shown);
        EXPECT_FALSE(keys_left());
        ::chmod((dir() / s.file).c_str(), 0644);
    }
}

// A save that works takes the old file's place whole.
TEST_F(SaveOver, AGoodSaveReplacesTheOldFile) {
    for (const Save& s : kSaves) {
        if (s.kind == SPELL_LIST) continue;  // its text: the file menu's tests
        SCOPED_TRACE(s.file);
        put(s.file, kOld);
        choose_old_file(s);
        run(s);
        const Bytes saved = file(s.file);
        Bytes expected;
        switch (s.kind) {
        case ITEMS:
            for (int i = 0; i < item_count; i++) {
                const Bytes r = editor_test::item_bytes(item_table[i]);
                expected.insert(expected.end(), r.begin(), r.end());
            }
            break;
        case SPELLS:
            for (int i = 0; i < spell_count; i++) {
                const Bytes r = editor_test::spell_bytes(spell_table[i]);
                expected.insert(expected.end(), r.begin(), r.end());
            }
            break;
        default:
            for (int i = 0; i < monster_count; i++) {
                const Bytes r = editor_test::monster_bytes(monster_table[i]);
                expected.insert(expected.end(), r.begin(), r.end());
            }
            break;
        }
        EXPECT_EQ(saved, expected);
        EXPECT_FALSE(keys_left());
    }
    EXPECT_EQ(transcript(), "");
}

}  // namespace
