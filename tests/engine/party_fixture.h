// A machine for the tests of the party rules and the roster: the devices as
// at boot with a VGA screen and input that arrives one action at a time as
// the program waits for it (the screen tests' fixture), a scratch folder as
// the current directory, an empty party, the generator at a known seed, and
// the transcript of everything shown, read back piece by piece.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/members.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/pointer.h"
#include "screen/windows_fixture.h"
#include "view_pictures.h"

namespace party_test {

class Party : public screen_test::Screen {
protected:
    void SetUp() override {
        char name[] = "/tmp/party-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        start(video(), true);  // the machine's current directory starts here
        pc::transcript_open(dir_ + "/.transcript");
        read_ = 0;
        for (auto& m : party) m = MEMBER{};
        party_size = 0;
        random_state = 1;
    }
    void TearDown() override {
        pc::transcript_close();
        Screen::TearDown();
        std::filesystem::current_path(old_cwd_);
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }

    // The adapter; EGA for tests that show pictures, whose fades on VGA take
    // the keys that come meanwhile.
    virtual uint8_t video() const { return VIDEO_VGA; }

    // The play screen, the walls, the guild's and the class pictures.
    void write_world_pictures() const {
        std::filesystem::create_directories(dir_ + "/pics");
        std::filesystem::create_directories(dir_ + "/newdpics");
        for (const view_pictures::PackedFile& f : view_pictures::world_pictures())
            put_file(f.name, std::string(f.bytes.begin(), f.bytes.end()));
    }

    // A click on the message-window line printed k rows above the cursor
    // row, the row taken when the program waits for the click.
    void click_line(int k) {
        later([k] {
            const int y = 8 + 8 * (text_row - k) + 4;
            pc::mouse_move(200 - pointer_x, y - pointer_y);
        });
        click();
    }
    // A click on a row of the message window.
    void click_row(int row) {
        later([row] { pc::mouse_move(200 - pointer_x, 8 + 8 * row + 4 - pointer_y); });
        click();
    }
    // A click on a party line.
    void click_party_line(int n) {
        later([n] { pc::mouse_move(40 - pointer_x, 148 + 8 * n - pointer_y); });
        click();
    }

    // What was shown since the last call.
    std::string printed() {
        const std::string all = file(".transcript");
        const std::string fresh = all.substr(read_ < all.size() ? read_ : all.size());
        read_ = all.size();
        return fresh;
    }

    // A file of the scratch folder.
    std::string file(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void put_file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    bool has_file(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A plain living member at the next slot: level 1 Warrior, attributes
    // 10, 20 of 20 hit points, no items.
    MEMBER& add(const char* name, uint8_t member_class = CLASS_WARRIOR) {
        MEMBER& m = party[party_size++];
        m = plain_member(name, member_class);
        return m;
    }
    static MEMBER plain_member(const char* name, uint8_t member_class = CLASS_WARRIOR) {
        MEMBER m{};
        set_text_field(m.name, sizeof m.name, name);
        m.member_class = member_class;
        for (int i = 0; i < ATTRIBUTE_COUNT; i++) m.attributes[i] = m.base_attributes[i] = 10;
        m.armor_class = 10;
        m.max_hp = m.hp = 20;
        for (auto& slot : m.inventory) slot = SLOT_EMPTY;
        m.level = m.max_level = 1;
        m.attacks = 1;
        return m;
    }
    // Luck that makes every saving throw succeed, or (with the seed 1 that
    // SetUp leaves, whose first eight d20 rolls hold no 20) none.
    static MEMBER& always_saves(MEMBER& m) {
        m.attributes[ATTR_LK] = 255;
        return m;
    }
    static MEMBER& never_saves(MEMBER& m) {
        m.attributes[ATTR_LK] = 0;
        m.level = 0;
        return m;
    }

    // The names of the party in slot order, joined by blanks.
    static std::string order() {
        std::string s;
        for (int i = 0; i < party_size; i++) {
            if (i) s += ' ';
            s.append(party[i].name);
        }
        return s;
    }

private:
    std::string dir_;
    std::filesystem::path old_cwd_;
    size_t read_ = 0;
};

}  // namespace party_test
