// A game folder for the real torvgame: small title pictures of our own in
// plain colours, an adventure of its own and a setup.zvd, each of
// which a test may leave out, shorten or replace; and ways to run the game
// headless there and to look at its screenshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/members.h"
#include "fixture_adventure.h"
#include "kit/adventure.h"
#include "kit/encode.h"
#include "kit/music_cards.h"
#include "kit/sounds.h"
#include "pc/png.h"
#include "run_headless.h"
#include "view_pictures.h"
#include "screen/video.h"

namespace game_test {

namespace fs = std::filesystem;

inline const std::string kTorvgame = TORV_BUILD_DIR "/engine/torvgame";

using Bytes = std::vector<uint8_t>;

// Picture values of the title fixtures: the logo is colour 1 on its left
// half and 2 on its right, the title screen colour 3 all over.
constexpr uint8_t kLogoLeft = 1, kLogoRight = 2, kTitle = 3;
// Window colour 15, in which the "Please wait" notice is drawn.
constexpr uint8_t kWhite = 15;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A palette set in which picture values map to the given RGBI colours on
// EGA and Tandy, to CGA pixels of the given palette, and to full-strength
// DAC colours on VGA.
struct Colour {
    uint8_t value;
    uint8_t dac[3];  // 0-63
    uint8_t rgbi;    // EGA and Tandy
    uint8_t cga;     // 1-3
};
inline Bytes palette_set(std::initializer_list<Colour> colours, uint8_t cga_palette) {
    PALETTE_SET p{};
    for (int i = 0; i < 16; ++i) p.ega_registers[i] = uint8_t(i < 8 ? i : i + 8);
    p.cga_background = 0;
    p.cga_palette = cga_palette;
    for (const Colour& c : colours) {
        for (int k = 0; k < 3; ++k) p.vga_dac[c.value * 3 + k] = c.dac[k];
        p.ega_colour_map[c.value] = c.rgbi;
        p.cga_colour_map[c.value] = c.cga;
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    return Bytes(b, b + sizeof p);
}

inline Bytes full_picture(uint8_t left, uint8_t right) {
    Bytes pic(778 + 320 * 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pic[778 + y * 320 + x] = x < 160 ? left : right;
    return pic;
}

// The colours the shots must show for the fixtures, by adapter.
struct TitleColours {
    Rgb logo_left, logo_right, title, white;
};
inline TitleColours title_colours(uint8_t video) {
    switch (video) {
    case VIDEO_VGA: return {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    // palette 1 for the logo, then 0: white is pixel 3, brown in palette 0
    case VIDEO_CGA: return {{0xAA, 0, 0xAA}, {0, 0xAA, 0xAA}, {0, 0xAA, 0}, {0xAA, 0x55, 0}};
    default: return {{0xAA, 0, 0}, {0, 0, 0xAA}, {0, 0xAA, 0}, {0xFF, 0xFF, 0xFF}};  // RGBI
    }
}

inline void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The guild square and facing from which a party that leaves the guild
// stands on (x, y) facing `facing`: the square behind, facing away, for
// leaving turns the party round and steps out.
inline LOCATION guild_behind(int16_t x, int16_t y, int16_t facing) {
    static const int16_t dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    LOCATION at{};
    at.x = int16_t((x - dx[facing] + 22) % 22);
    at.y = int16_t((y - dy[facing] + 22) % 22);
    at.facing = int16_t((facing + 2) % 4);
    return at;
}

// The start file: the map, the square, the facing and the global flags.
inline Bytes start_file(const char* map, int16_t x, int16_t y, int16_t facing, uint16_t flags = 0) {
    LOCATION loc{};
    set_text_field(loc.map, sizeof loc.map, map);
    loc.x = x;
    loc.y = y;
    loc.facing = facing;
    loc.global_flags = flags;
    Bytes b(LOCATION_SIZE);
    encode_location(&loc, b.data());
    return b;
}

// A roster of characters: these, in this order.
inline Bytes roster_of(const std::vector<MEMBER>& members) {
    Bytes b(members.size() * MEMBER_SIZE);
    for (size_t i = 0; i < members.size(); i++) encode_member(&members[i], b.data() + i * MEMBER_SIZE);
    return b;
}

class GameFolder {
public:
    explicit GameFolder(uint8_t video = VIDEO_VGA) {
        dir_ = make_run_folder();
        // CGA pixel 2 of palette 1 is magenta, 1 cyan; pixel 1 of palette 0 green.
        write(dir_ / "logo.pac",
              kit::lzss_encode(palette_set(
                  {{kLogoLeft, {63, 0, 0}, 4, 2}, {kLogoRight, {0, 0, 63}, 1, 1}, {kWhite, {63, 63, 63}, 15, 3}}, 1)));
        write(dir_ / "logo.pic", kit::lzss_encode(full_picture(kLogoLeft, kLogoRight)));
        write(dir_ / "titlescr.pac",
              kit::lzss_encode(palette_set({{kTitle, {0, 63, 0}, 2, 1}, {kWhite, {63, 63, 63}, 15, 3}}, 0)));
        write(dir_ / "titlescr.pic", kit::lzss_encode(full_picture(kTitle, kTitle)));
        write(dir_ / "edit.pac", kit::lzss_encode(palette_set({}, 0)));
        write(dir_ / "lilecut.pic", kit::lzss_encode(Bytes(124 * 40, 5)));
        for (const kit::DataFile& f : fixture_adventure::files()) write(dir_ / f.name, f.bytes);
        // The play screen and the walls of every map type.
        fs::create_directories(dir_ / "newdpics");
        fs::create_directories(dir_ / "pics");
        for (const view_pictures::PackedFile& f : view_pictures::world_pictures()) write(dir_ / f.name, f.bytes);
        // The kit's sound folder: the effects and songs the game plays.
        fs::create_directories(dir_ / "sound");
        for (const kit::SoundFile& f : kit::sound_files()) write(dir_ / f.name, f.bytes);
        for (const kit::SoundFile& f : kit::music_card_files()) write(dir_ / f.name, f.bytes);
        // The roster holds the seven built-in characters, no parties.
        characters(std::vector<MEMBER>(builtin_party, builtin_party + MAX_PARTY));
        put("roster.par", {});
        settings(Bytes{video, 0, 6, 0, 5, 0});
    }
    ~GameFolder() {
        std::error_code ec;
        if (!std::getenv("TORV_KEEP_RUNS")) fs::remove_all(dir_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const fs::path& dir() const { return dir_; }
    void put(const std::string& name, const Bytes& bytes) const { write(dir_ / name, bytes); }
    void remove(const std::string& name) const { fs::remove(dir_ / name); }
    void settings(const Bytes& bytes) const { put("setup.zvd", bytes); }
    // The roster of characters: these, in this order.
    void characters(const std::vector<MEMBER>& members) const { put("roster.chr", roster_of(members)); }
    void start(const char* map, int16_t x, int16_t y, int16_t facing, uint16_t flags = 0) const {
        put("start.zvd", start_file(map, x, y, facing, flags));
    }

    // The start location for a party that is to stand on (x, y) facing
    // `facing` once it has left the guild.
    void start_outside(const char* map, int16_t x, int16_t y, int16_t facing, uint16_t flags = 0) const {
        const LOCATION at = guild_behind(x, y, facing);
        start(map, at.x, at.y, at.facing, flags);
    }

    HeadlessRun run(const std::string& script, HeadlessOptions opt = {}) const {
        opt.cwd = dir_;
        return run_headless(kTorvgame, script, opt);
    }

private:
    fs::path dir_;
};

// The colour of one pixel of a screenshot.
inline Rgb pixel(const fs::path& png, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!pc::png_read(png.string(), w, h, rgb) || w != 320 || h != 200) {
        ADD_FAILURE() << "no screenshot " << png;
        return {1, 2, 3};
    }
    const size_t at = size_t(y * w + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// The keys that take the first character of the roster into the party and
// leave the guild.
inline const std::string kLeaveGuild = "key a\nkey 1\nkey e\n";

// The guild's keys that take the first n characters of the roster and
// leave.
inline std::string take_characters(int n) {
    std::string keys;
    for (int i = 1; i <= n; i++) keys += "key a\nkey " + std::to_string(i) + "\n";
    return keys + "key e\n";
}

// What was shown without the first visit to the guild: from its greeting
// to the echo of "Exit the guild".
inline std::string without_guild(const std::string& text) {
    const size_t from = text.find("Thou art in the Guild of Adventurers.\n");
    if (from == std::string::npos) return text;
    const std::string exit = "Exit the guild.\n";
    const size_t to = text.find(exit, from);
    return text.substr(0, from) + (to == std::string::npos ? "" : text.substr(to + exit.size()));
}

// How often a text stands in another.
inline int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace game_test
