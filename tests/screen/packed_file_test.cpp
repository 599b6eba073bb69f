// The packed-file loaders on files made by the kit's encoders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kit/encode.h"
#include "pc/dos_path.h"
#include "pc/ega.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "screen/buffers.h"
#include "screen/packed.h"
#include "screen/video.h"
#include "screen_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes random_bytes(size_t n, unsigned seed) {
    // The output of mt19937 is fixed by the C++ standard, so a seed gives the same bytes in each
    // run.
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = uint8_t(rng());
    return b;
}

// A palette set in which every part is told apart by its own pattern.
PALETTE_SET numbered_set(int seed) {
    PALETTE_SET s;
    // Each part stays within what its entries can hold: six bits for the DAC, 0 to 15 for the EGA
    // map and 0 to 3 for the CGA map. The seed shifts the patterns, so two sets can be told apart.
    for (int i = 0; i < 768; ++i) s.vga_dac[i] = uint8_t((i + seed) % 64);
    for (int i = 0; i < 16; ++i) s.ega_registers[i] = uint8_t((i + seed) & 0x17);
    for (int i = 0; i < 256; ++i) s.ega_colour_map[i] = uint8_t((i * 3 + seed) & 15);
    s.cga_background = uint8_t(seed & 15);
    s.cga_palette = 1;
    for (int i = 0; i < 256; ++i) s.cga_colour_map[i] = uint8_t((i + seed) & 3);
    return s;
}

Bytes bytes_of(const PALETTE_SET& s) {
    // The raw memory of the struct serves both as the contents of a .pac file and as the value to
    // compare, so a change to the layout of PALETTE_SET changes the test files with it.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&s);
    return Bytes(p, p + sizeof s);
}

class PackedFiles : public screen_test::Machine {
protected:
    void SetUp() override {
        boot(VIDEO_VGA);
        char tmpl[] = "/tmp/torv_packed_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        pc::dos_set_current_dir(dir);
        // These globals outlive a test. With the flag still set, load_border_picture() would not
        // read the files of the next test.
        border_picture_loaded = 0;
        window_memory_used = 0;
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir + "'").c_str());
        Machine::TearDown();
    }
    void write(const std::string& host_name, const Bytes& data) {
        std::ofstream(dir + "/" + host_name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    void write_packed(const std::string& host_name, const Bytes& data) { write(host_name, kit::lzss_encode(data)); }
    std::string dir;
};

TEST_F(PackedFiles, LoadsAPictureByItsDosName) {
    Bytes picture = random_bytes(20000, 1);
    for (size_t i = 0; i < picture.size(); i += 3) picture[i] = 7;
    write_packed("ORC.PIC", picture);
    static uint8_t out[30000];
    std::memset(out, 0xEE, sizeof out);
    // The file was written as ORC.PIC, so the lookup must not depend on case. The count returned
    // is the unpacked size, not the size of the file.
    EXPECT_EQ(load_packed_file("orc.pic", out, sizeof out), picture.size());
    EXPECT_EQ(Bytes(out, out + picture.size()), picture);
    EXPECT_EQ(out[picture.size()], 0xEE);
}

TEST_F(PackedFiles, ReadsTheFileInPieces) {
    // The sizes lie around 2048: nothing, one byte, one below, exact, one above, three times 2048,
    // and one that is no multiple.
    for (size_t size : {0u, 1u, 2047u, 2048u, 2049u, 6144u, 7000u}) {
        const Bytes data = random_bytes(size, unsigned(size));
        write("piece.bin", data);
        pc::File* f = pc::fopen("piece.bin", "rb");
        ASSERT_NE(f, nullptr);
        // Larger than the largest file, so the byte after the data exists for each size and must
        // keep its filler.
        Bytes buffer(8000, 0xEE);
        EXPECT_EQ(read_file_to_buffer(f, buffer.data(), 8000), size);
        pc::fclose(f);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + long(size)), data) << size;
        EXPECT_EQ(buffer[size], 0xEE) << size;
    }
    // A file longer than the room is cut there.
    write("piece.bin", random_bytes(5000, 9));
    pc::File* f = pc::fopen("piece.bin", "rb");
    Bytes buffer(4000, 0xEE);
    EXPECT_EQ(read_file_to_buffer(f, buffer.data(), 3000), 3000u);
    EXPECT_EQ(buffer[3000], 0xEE);
    pc::fclose(f);
}

TEST_F(PackedFiles, InputLongerThanTheScratchAreaIsCutThere) {
    // Random bytes do not pack: the file is longer than 27,000 bytes.
    const Bytes picture = random_bytes(30000, 2);
    const Bytes packed = kit::lzss_encode(picture);
    // If the packed file fitted the limit, nothing would be cut and the checks below would prove
    // nothing. Literals cost nine bytes for every eight, so random data grows.
    ASSERT_GT(packed.size(), 27000u);
    write("big.pic", packed);
    // The packed input is read into scratch_picture, so the bytes after the limit are marked to
    // show that reading stopped there.
    std::memset(scratch_picture + PACKED_INPUT_LIMIT, 0x5A, SCRATCH_PICTURE_SIZE - PACKED_INPUT_LIMIT);
    static uint8_t out[40000], expect[40000];
    const uint16_t n = load_packed_file("big.pic", out, sizeof out);
    // As if the file ended at 27,000 bytes.
    EXPECT_EQ(n, unpack_lzss(packed.data(), PACKED_INPUT_LIMIT, expect, sizeof expect));
    // At nine bytes for eight literals, 27,000 bytes of input hold about 24,000 of the 30,000.
    EXPECT_LT(n, picture.size());
    EXPECT_EQ(Bytes(out, out + n), Bytes(picture.begin(), picture.begin() + n));
    for (int i = PACKED_INPUT_LIMIT; i < SCRATCH_PICTURE_SIZE; ++i) ASSERT_EQ(scratch_picture[i], 0x5A) << i;
}

TEST_F(PackedFiles, OutputStopsAtTheRoomOrTheLimit) {
    const Bytes picture(5000, 'x');
    write_packed("flat.pic", picture);
    uint8_t out[200];
    // Both loaders must return exactly the room they were given. With a room of 0 not a single
    // byte may change.
    for (uint32_t room : {0u, 1u, 100u, 137u}) {
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(load_packed_file("flat.pic", out, room), room);
        EXPECT_EQ(load_packed_file_part("flat.pic", out, room), room);
        for (uint32_t i = 0; i < room; ++i) ASSERT_EQ(out[i], 'x');
        for (size_t i = room; i < sizeof out; ++i) ASSERT_EQ(out[i], 0xEE) << "room " << room;
    }
}

// Loaded again and again, in any order, under names whose files change and
// with limits of their own, each file gives what unpacking it afresh gives:
// the count, the bytes, nothing past them, and the ring.
TEST_F(PackedFiles, EveryLoadIsItsFileUnpackedAfresh) {
    std::mt19937 rng(5);
    static uint8_t out[70000], expect[70000];
    for (int round = 0; round < 400; round++) {
        // The first six rounds take the names in turn and write each file, so a name drawn later
        // always has a file behind it.
        const int name = round < 6 ? round : int(rng() % 6);
        const std::string file = "p" + std::to_string(name) + ".pic";
        // Mostly the same few files; now and then one changes, and now and
        // then a large one fills the store.
        if (round < 6 || rng() % 8 == 0) {
            const size_t size = rng() % 16 == 0 ? 20000 + rng() % 20000 : rng() % 3000;
            Bytes picture = random_bytes(size, unsigned(rng()));
            // About two bytes in three take a value that stays the same for 64 places, which gives
            // the encoder runs to pack with random bytes between them.
            for (size_t i = 0; i < picture.size(); i++)
                if (rng() % 3) picture[i] = uint8_t(i / 64);
            // One file in five is random bytes that never went through the encoder. The loader
            // must treat them just as unpack_lzss() does, odd matches and a cut-off end included.
            write(file, rng() % 5 == 0 ? random_bytes(rng() % 4000, unsigned(rng())) : kit::lzss_encode(picture));
        }
        const uint32_t limit = rng() % 4 == 0 ? uint32_t(rng() % 5000) : uint32_t(sizeof out);
        std::memset(out, 0xEE, sizeof out);
        // Neither loader may leave this filler behind: the ring must end up as a real unpacking
        // leaves it, even when the same file is loaded again.
        std::memset(lzss_ring, 0x11, sizeof lzss_ring);
        const uint16_t n = rng() % 2 ? load_packed_file(file.c_str(), out, limit)
                                     : load_packed_file_part(file.c_str(), out, limit);
        // Copied now, because the unpacking that produces the expected bytes writes to the same
        // ring.
        const Bytes ring(lzss_ring, lzss_ring + LZSS_RING_SIZE);

        std::ifstream in(dir + "/" + file, std::ios::binary);
        Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The loader reads no more of a file than this, so the expected result must start from the
        // same cut input.
        if (packed.size() > size_t(PACKED_INPUT_LIMIT)) packed.resize(PACKED_INPUT_LIMIT);
        std::memset(expect, 0xEE, sizeof expect);
        ASSERT_EQ(n, unpack_lzss(packed.data(), uint32_t(packed.size()), expect, limit)) << "round " << round;
        // The whole buffers are compared, so a byte written past the count would show as well.
        ASSERT_EQ(std::memcmp(out, expect, sizeof out), 0) << "round " << round;
        ASSERT_EQ(ring, Bytes(lzss_ring, lzss_ring + LZSS_RING_SIZE)) << "round " << round;
    }
}

TEST_F(PackedFiles, MissingFileIsUnableToContinue) {
    // The disk-error box is answered "(ignore)", the message box with Enter.
    const std::string transcript = dir + "/transcript.txt";
    // The statement runs in a child process, since the loader ends the program. Nothing it changes
    // in memory comes back, so the transcript goes to a file that the parent reads afterwards. The
    // two keys are queued before the load, as the boxes wait for them inside the call.
    EXPECT_EXIT(
        {
            pc::transcript_open(transcript);
            pc::REGS r{};
            r.x.ax = 0x13;
            pc::int86(0x10, r);
            pc::keyboard_push({23, 'i'});
            pc::keyboard_push({28, 13});
            uint8_t out[16];
            load_packed_file("nothere.pic", out, sizeof out);
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(transcript);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[disk] nothere.pic rb\n[message] Unable to continue\n");
}

TEST_F(PackedFiles, BorderPictureLoadsOnceAndUnpacksIntoFourBits) {
    const PALETTE_SET brdr = numbered_set(3);
    write_packed("brdr.pac", bytes_of(brdr));
    Bytes pixels(64);
    // A run of forty 9s followed by changing values, so both runs and single pixels have to be
    // unpacked. All of them fit in four bits.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i < 40 ? 9 : i % 16);
    const Bytes picture = kit::body_picture({'F', 'O', 'R', 'M', 0, 0, 0, 0}, pixels.data(), pixels.size());
    write_packed("brdr.pic", picture);
    // Cleared so that the comparison after the load can hold only if brdr.pac was read into it.
    std::memset(&current_palette, 0, sizeof current_palette);

    load_border_picture();
    EXPECT_EQ(bytes_of(current_palette), bytes_of(brdr));
    EXPECT_EQ(border_picture_size, picture.size());
    // SetUp put this at 0, so the picture lies at the very start of window_memory and is counted
    // as memory in use.
    EXPECT_EQ(window_memory_used, int32_t(picture.size()));
    EXPECT_EQ(border_picture_loaded, 1);
    EXPECT_EQ(Bytes(window_memory, window_memory + picture.size()), picture);

    // While loaded, the files are not read again.
    write_packed("brdr.pic", Bytes(100, 0));
    uint8_t four[40];
    std::memset(four, 0xEE, sizeof four);
    // Two pixels go into a byte, so the 64 pixels need 32 of the 40 bytes.
    unpack_border_picture(four, 32);
    // The even pixel is in the high half of the byte. Pixels 40 and 41 are 8 and 9, so byte 20 is
    // 0x89.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ((i & 1) ? four[i / 2] & 0x0F : four[i / 2] >> 4, pixels[i]) << i;
    EXPECT_EQ(four[32], 0xEE);

    // Once the flag is cleared it loads the new file, which has no "BODY":
    // an empty picture that leaves the buffer alone.
    border_picture_loaded = 0;
    std::memset(four, 0xEE, sizeof four);
    unpack_border_picture(four, sizeof four);
    // The size is that of the new unpacked file, which shows that it was loaded even though it
    // drew nothing.
    EXPECT_EQ(border_picture_size, 100);
    for (uint8_t b : four) ASSERT_EQ(b, 0xEE);
}

TEST_F(PackedFiles, BorderPictureFillsNoMoreThanItsBuffer) {
    write_packed("brdr.pac", bytes_of(numbered_set(1)));
    const Bytes pixels(1000, 6);
    write_packed("brdr.pic", kit::body_picture({}, pixels.data(), pixels.size()));
    uint8_t four[20];
    std::memset(four, 0xEE, sizeof four);
    // The 1000 pixels would need 500 bytes; the room of 16 must stop the unpacking, not the end of
    // the picture.
    unpack_border_picture(four, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(four[i], 0x66);
    for (int i = 16; i < 20; ++i) EXPECT_EQ(four[i], 0xEE);
}

struct FrameAdapter {
    const char* name;
    // The value for video_type and the BIOS mode number that is set to go with it.
    uint8_t type, mode;
};

class WindowFrame : public PackedFiles, public ::testing::WithParamInterface<FrameAdapter> {};

int screen_pixel(int x, int y) {
    switch (video_type) {
    case VIDEO_VGA:
        return screen_test::vga_pixel(x, y);
    case VIDEO_CGA:
        return screen_test::cga_pixel(x, y);
    case VIDEO_TANDY:
        return screen_test::tandy_pixel(x, y);
    default: {
        int v = 0;
        // A pixel is one bit in each of four planes, and plane p gives bit p of the colour. The
        // leftmost pixel is the high bit: x = 3, y = 1 is bit 4 of byte 40.
        for (int p = 0; p < 4; ++p) v |= ((pc::ega_plane_byte(p, y * 40 + x / 8) >> (7 - (x & 7))) & 1) << p;
        return v;
    }
    }
}

TEST_P(WindowFrame, MergesItsColoursAndDrawsItsRuns) {
    const FrameAdapter a = GetParam();
    video_type = a.type;
    // SetUp booted a VGA and only video_type was changed since, so the row tables these two
    // adapters draw by have to be built here.
    if (a.type == VIDEO_CGA) build_cga_rows();
    if (a.type == VIDEO_TANDY) build_tandy_rows();
    pc::REGS r{};
    r.x.ax = a.mode;
    pc::int86(0x10, r);

    const PALETTE_SET base = numbered_set(5), frame = numbered_set(40);
    current_palette = base;
    write_packed("window.pac", bytes_of(frame));
    // Row 0: 1, 0, 2, 17, then transparent to row 1, column 3: 16.
    Bytes px = {1, 0, 2, 17};
    // Zeros up to index 322, so the 16 lands at index 323, which is row 1, column 3.
    px.resize(320 + 3, 0);
    px.push_back(16);
    write_packed("window.pic", kit::body_picture({'h', 'e', 'a', 'd'}, px.data(), px.size()));
    window_memory_used = 1000;
    std::memset(window_memory, 0x77, 1000);
    pointer_show_count = -5;  // the pointer stays off the screen
    // A screen of a pattern that no transparent pixel would have drawn.
    if (a.type == VIDEO_EGA) {
        // Plane 0 full and the others empty gives colour 1 all over the screen.
        for (int p = 0; p < 4; ++p) pc::ega_fill_plane(p, p == 0 ? 0xFF : 0);
    } else {
        std::memset(a.type == VIDEO_VGA ? screen_test::vga_screen() : screen_test::cga_screen(), 0x77, 0x8000);
    }
    // The pixels under the zeros of the picture, kept to show later that those were skipped.
    const std::vector<int> before = {screen_pixel(1, 0), screen_pixel(4, 0), screen_pixel(2, 1)};

    draw_window_frame();

    // Entries 0-17 of the frame's set are 16-33 of the current set, in the
    // adapter's part only; the rest stays.
    PALETTE_SET expect = base;
    // Three bytes to a colour: entry 16 starts at byte 48, and 18 entries are 54 bytes.
    if (a.type == VIDEO_VGA) std::memcpy(expect.vga_dac + 48, frame.vga_dac, 54);
    if (a.type == VIDEO_EGA || a.type == VIDEO_TANDY) std::memcpy(expect.ega_colour_map + 16, frame.ega_colour_map, 18);
    if (a.type == VIDEO_CGA) std::memcpy(expect.cga_colour_map + 16, frame.cga_colour_map, 18);
    EXPECT_EQ(bytes_of(current_palette), bytes_of(expect));
    if (a.type == VIDEO_VGA) {
        // Changing the set in memory is not enough on a VGA; the merged colours must also have
        // been sent to the DAC.
        EXPECT_EQ(std::memcmp(pc::vga_dac(), expect.vga_dac, 768), 0);
    }

    auto shown = [&](int value) {
        // Picture values are moved up by 16 to reach the merged entries. On a VGA that number is
        // the pixel itself; the other adapters look it up in their colour map.
        const int colour = value + 16;
        if (a.type == VIDEO_VGA) return colour;
        if (a.type == VIDEO_CGA) return int(expect.cga_colour_map[colour] & 3);
        return int(expect.ega_colour_map[colour] & 15);
    };
    // If a drawn 0 looked like the background, a skipped pixel could not be told from a drawn one.
    // On an EGA a drawn 0 would be 40 & 15 = 8, and the background is 1.
    for (int b : before) ASSERT_NE(b, shown(0));
    EXPECT_EQ(screen_pixel(0, 0), shown(1));
    EXPECT_EQ(screen_pixel(1, 0), before[0]);
    EXPECT_EQ(screen_pixel(2, 0), shown(2));
    EXPECT_EQ(screen_pixel(3, 0), shown(17));
    EXPECT_EQ(screen_pixel(4, 0), before[1]);
    EXPECT_EQ(screen_pixel(3, 1), shown(16));
    EXPECT_EQ(screen_pixel(2, 1), before[2]);
    // The picture went above the memory in use, which stays as it was.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(window_memory[i], 0x77) << i;
    // The picture needs window memory only while it is drawn, and that is given back at the end.
    EXPECT_EQ(window_memory_used, 1000);
    EXPECT_EQ(pointer_visible, 1);
}

// Runs the test once for each adapter. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Adapters, WindowFrame,
                         ::testing::Values(FrameAdapter{"VGA", VIDEO_VGA, 0x13}, FrameAdapter{"EGA", VIDEO_EGA, 0x0D},
                                           FrameAdapter{"Tandy", VIDEO_TANDY, 0x09},
                                           FrameAdapter{"CGA", VIDEO_CGA, 0x04}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
