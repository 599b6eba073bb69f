// A machine for the tests of the party rules: the devices as at boot, a VGA
// screen, an empty party, the generator at a known seed, and the
// transcript of everything printed, read back piece by piece.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/members.h"
#include "pc/machine.h"
#include "screen/general.h"
#include "screen/screen_fixture.h"
#include "screen/text.h"

namespace party_test {

class Party : public screen_test::Machine {
protected:
    void SetUp() override {
        boot(VIDEO_VGA);
        char name[] = "/tmp/party-transcript-XXXXXX";
        const int fd = ::mkstemp(name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        transcript_path_ = name;
        pc::transcript_open(transcript_path_);
        read_ = 0;
        clear_text_window();
        for (auto& m : party) m = MEMBER{};
        party_size = 0;
        random_state = 1;
    }
    void TearDown() override {
        pc::transcript_close();
        std::remove(transcript_path_.c_str());
        Machine::TearDown();
    }

    // What was printed since the last call.
    std::string printed() {
        std::ifstream in(transcript_path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string all = s.str();
        const std::string fresh = all.substr(read_ < all.size() ? read_ : all.size());
        read_ = all.size();
        return fresh;
    }

    // A plain living member at the next slot: level 1 Warrior, attributes
    // 10, 20 of 20 hit points, no items.
    MEMBER& add(const char* name, uint8_t member_class = CLASS_WARRIOR) {
        MEMBER& m = party[party_size++];
        m = MEMBER{};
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
    std::string transcript_path_;
    size_t read_ = 0;
};

}  // namespace party_test
