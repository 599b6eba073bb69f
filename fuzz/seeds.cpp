// fuzz_seeds TARGET OUT FOLDER...: writes the seed inputs of one fuzz target
// into OUT, made from the kit's own files in the folders given (the starter
// kit and the game folder) and from the game's built-in characters, each in
// the input form of its target (see the target's file). scripts/fuzz.sh runs
// it before every campaign. A new target adds its line to kSeeds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/members.h"
#include "engine/records.h"
#include "engine/roster.h"
#include "screen/animation.h"
#include "screen/packed.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

struct Found {
    fs::path path;
    Bytes bytes;
};

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folders (and their subfolders) whose extension is one
// of `extensions`, in name order.
std::vector<Found> files(const std::vector<fs::path>& folders, const std::vector<std::string>& extensions) {
    std::vector<Found> out;
    for (const fs::path& folder : folders) {
        std::vector<fs::path> paths;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                for (const std::string& x : extensions)
                    if (e.path().extension() == x) paths.push_back(e.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& p : paths) out.push_back({p, read_file(p)});
    }
    return out;
}

// A packed file decoded.
Bytes unpacked(const Bytes& packed) {
    static uint8_t out[65536];
    const uint16_t n = unpack_lzss(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()), out,
                                   sizeof out);
    return Bytes(reinterpret_cast<const char*>(out), n);
}

// The form of fuzz_harness::serve_sized_file (loader_harness.h): the length,
// never halved, then the bytes.
Bytes sized(const Bytes& file) {
    const size_t n = std::min<size_t>(file.size(), 0xFFFF);
    return Bytes{char(n & 0xFF), char(n >> 8), 0} + file.substr(0, n);
}

// The runs of three or more printable characters, a line each.
Bytes texts(const Bytes& file) {
    Bytes out, run;
    for (char c : file + '\0') {
        if (c >= 0x20 && c < 0x7F) {
            run += c;
            continue;
        }
        if (run.size() >= 3) out += run + '\n';
        run.clear();
    }
    return out;
}

Bytes member_records() {
    Bytes out;
    for (const MEMBER& m : builtin_party) {
        uint8_t bytes[MEMBER_SIZE];
        encode_member(&m, bytes);
        out.append(reinterpret_cast<const char*>(bytes), MEMBER_SIZE);
    }
    return out;
}

Bytes party_records() {
    Bytes out;
    for (int parties = 0; parties < 2; parties++) {
        PARTY_RECORD r{};
        set_text_field(r.name, ROSTER_NAME_SIZE, parties == 0 ? "*Eastmere" : "*Two");
        for (int i = 0; i < MAX_PARTY - parties * 5; i++)
            set_text_field(r.member_names[i], ROSTER_NAME_SIZE, builtin_party[i].name);
        set_text_field(r.location.map, ROSTER_NAME_SIZE, "town");
        r.location.x = 5;
        r.location.y = 6;
        uint8_t bytes[PARTY_RECORD_SIZE];
        encode_party_record(&r, bytes);
        out.append(reinterpret_cast<const char*>(bytes), PARTY_RECORD_SIZE);
    }
    return out;
}

// Input scripts of a session in the sample game: the title, a character
// made in the guild, a party saved, a walk, the end.
const char* const kScripts[] = {
    "wait 7s\nkey c\nkey 1\nkey m\nkey 1\ntype Fay\nkey Enter\nkey a\nkey 1\nkey s\ntype *A\nkey Enter\nkey q\n",
    "wait 7s\nkey a\nkey 1\nkey e\nwait 500ms\nkey Up\nkey Up\nkey Left\nkey ?\nwait 18t\nshot map.png\nkey Esc\n"
    "mouse 10 -4\nclick left\npress right\nrelease right\nwait 2.5s\nend\n",
};

// Seeds of the formats that repeat one kind of run or record take only the
// start of a file: the fuzzer needs their form, and long inputs only slow it.
constexpr size_t kSeedSize = 2048;
// About the lines the message window shows at once.
constexpr size_t kTextSeedSize = 160;

using Emit = std::function<void(const std::string& name, const Bytes& input)>;

using Make = std::function<void(const std::vector<fs::path>& folders, const Emit& emit)>;

struct SeedLine {
    const char* target;
    Make make;
};

// The files with one extension, each as it is or as a sized input.
Make each_file(const char* extension, bool as_sized) {
    return [=](const std::vector<fs::path>& folders, const Emit& emit) {
        for (const Found& f : files(folders, {extension})) emit(f.path.filename(), as_sized ? sized(f.bytes) : f.bytes);
    };
}

// The name of the n-th seed made from one file.
std::string nth(const Found& f, size_t n) { return f.path.filename().string() + "." + std::to_string(n); }

const SeedLine kSeeds[] = {
    {"lzss",
     [](auto& folders, auto& emit) {
         // 4 KB of room, then the packed bytes.
         for (const Found& f : files(folders, {".pic", ".pac"}))
             emit(f.path.filename(), Bytes{char(0xFF), 0x0F} + f.bytes.substr(0, kSeedSize));
     }},
    {"body",
     [](auto& folders, auto& emit) {
         // The pictures with a BODY, all the room there is.
         for (const Found& f : files(folders, {".pic"})) {
             const Bytes picture = unpacked(f.bytes);
             const uint32_t at =
                 find_body_chunk(reinterpret_cast<const uint8_t*>(picture.data()), uint32_t(picture.size()));
             if (at < picture.size()) emit(f.path.filename(), "\xFF" + picture.substr(0, at + kSeedSize));
         }
     }},
    {"message_text",
     [](auto& folders, auto& emit) {
         // The fastest scroll and a clear, the label at the left, then the
         // texts of the tables and maps, a window of them each.
         for (const Found& f : files(folders, {".itm", ".spl", ".mon", ".map"})) {
             const Bytes all = texts(f.bytes);
             for (size_t at = 0, n = 0; at < all.size(); at += kTextSeedSize, n++)
                 emit(nth(f, n), Bytes{7, 0} + all.substr(at, kTextSeedSize));
         }
     }},
    {"item_file", each_file(".itm", true)},
    {"spell_file", each_file(".spl", true)},
    {"monster_file", each_file(".mon", true)},
    {"map_file", each_file(".map", true)},
    {"editor_map", each_file(".map", true)},
    {"map_specials",
     [](auto& folders, auto& emit) {
         // Each map by day and by night, facing north.
         for (const Found& f : files(folders, {".map"}))
             for (char choice : {0, 1}) emit(nth(f, size_t(choice)), sized(f.bytes) + choice);
     }},
    {"anim_script", each_file(".scr", false)},
    {"frame_delta",
     [](auto& folders, auto& emit) {
         // The deltas of each animated picture, going between the frames of
         // its first record.
         for (const Found& f : files(folders, {".scr"})) {
             fs::path pic = f.path;
             const Bytes deltas = unpacked(read_file(pic.replace_extension(".pic")));
             if (deltas.size() >= 4) emit(pic.filename(), deltas.substr(0, 2) + deltas);
         }
     }},
    {"roster_characters",
     [](auto& folders, auto& emit) {
         emit("builtin.chr", sized(member_records()));
         for (const Found& f : files(folders, {".chr"}))
             if (!f.bytes.empty()) emit(f.path.filename(), sized(f.bytes));
     }},
    {"roster_parties",
     [](auto& folders, auto& emit) {
         emit("builtin.par", sized(party_records()));
         for (const Found& f : files(folders, {".par"}))
             if (!f.bytes.empty()) emit(f.path.filename(), sized(f.bytes));
     }},
    {"script",
     [](auto&, auto& emit) {
         for (size_t i = 0; i < std::size(kScripts); i++)
             emit("session" + std::to_string(i + 1) + ".txt", kScripts[i]);
     }},
    {"item_use",
     [](auto& folders, auto& emit) {
         // A built-in member, then the item file.
         const Bytes members = member_records();
         for (const Found& f : files(folders, {".itm"}))
             for (size_t m = 0; m < MAX_PARTY; m++)
                 emit(nth(f, m), members.substr(m * MEMBER_SIZE, MEMBER_SIZE) + f.bytes);
     }},
    {"spell_cast", each_file(".spl", true)},
    {"monster_fight",
     [](auto& folders, auto& emit) {
         // Each monster record, in two groups of at most three.
         for (const Found& f : files(folders, {".mon"}))
             for (size_t at = 0, n = 0; at + MONSTER_SIZE <= f.bytes.size(); at += MONSTER_SIZE, n++)
                 emit(nth(f, n), f.bytes.substr(at, MONSTER_SIZE) + "\x01\x03");
     }},
    {"sample_file", each_file(".pcs", true)},
    {"score_file",
     [](auto& folders, auto& emit) {
         // Each score on the first output, its instruments the target's own
         // samples: the voice count and as many names (at most three), then
         // the score's events after its own names.
         for (const Found& f : files(folders, {".zzz"})) {
             const Bytes& b = f.bytes;
             if (b.size() < 2) continue;
             size_t at = 2;
             for (int i = 0; i < uint8_t(b[1]) && at < b.size(); i++) at = b.find('\0', at) + 1;
             if (at == 0 || at > b.size()) continue;
             const int count = std::min(3, std::max(1, int(uint8_t(b[1]))));
             emit(f.path.filename(), Bytes{0, char(uint8_t(b[0]) << 4 | (count - 1))} + b.substr(at));
         }
     }},
    {"driver_image",
     [](auto& folders, auto& emit) {
         // Each of the kit's drivers as it is (nothing laid over it), once
         // as long as its image and once cut where the input ends.
         std::vector<std::string> names;
         for (const Found& f : files(folders, {".adv"})) names.push_back(f.path.filename().string());
         for (size_t i = 0; i < std::min<size_t>(names.size(), 5); i++) {
             emit(names[i] + ".whole", Bytes{char(i)});
             emit(names[i] + ".cut", Bytes{char(0x80 | i)});
         }
     }},
    {"fm_bank", each_file(".adb", false)},
    {"midi_file", each_file(".mid", false)},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds TARGET OUT FOLDER...\n");
        return 2;
    }
    const std::string target = argv[1];
    const fs::path out = argv[2];
    const std::vector<fs::path> folders(argv + 3, argv + argc);
    for (const SeedLine& line : kSeeds) {
        if (target != line.target) continue;
        fs::create_directories(out);
        std::set<std::string> names;  // the game folder repeats the starter kit's files
        line.make(folders, [&](const std::string& name, const Bytes& input) {
            std::ofstream(out / name, std::ios::binary) << input;
            names.insert(name);
        });
        std::printf("%zu seeds for %s\n", names.size(), target.c_str());
        return 0;
    }
    // A target without a line starts from an empty corpus.
    std::printf("no seeds for %s: no line in kSeeds of fuzz/seeds.cpp\n", target.c_str());
    return 0;
}
