// The driver's block pool and its loaders: paragraphs, load codes, the
// order of blocks after freeing, the names blocks are found by, and files
// whose contents would reach outside the pool or the tables.
#include "driver_fixture.h"

namespace {

using namespace sound_test;

using PoolTest = Driver;

// The expected counts are the paragraph number of the last byte minus that of the rounded-up
// start. The last byte, 65535, lies in paragraph 4095. A start of 43000 rounds up to 43008,
// paragraph 2688, which gives 4095 - 2688 = 1407.
TEST_F(PoolTest, TheAreaIsCountedInWholeParagraphs) {
    struct Case {
        size_t start;
        uint16_t paragraphs;
    };
    // The area's last byte is the pool's; its start is rounded up.
    for (const Case c : {Case{0, 4095}, Case{43000, 1407}, Case{1, 4094}, Case{65520, 0}}) {
        // The address of the last byte comes before the start address. Initialising again on each
        // pass has to reset the totals and the block table, because the same driver state serves
        // all four cases.
        sound_driver(SOUND_INIT_POOL, 0, 0, test_pool + 65535, test_pool + c.start);
        EXPECT_EQ(sound_work.total_paragraphs, c.paragraphs) << c.start;
        EXPECT_EQ(sound_work.free_paragraphs, c.paragraphs) << c.start;
        EXPECT_EQ(table_entries(), 0);
    }
}

TEST_F(PoolTest, LoadCodesBySizeInTheWholePoolAndInTheSplitPart) {
    struct Case {
        size_t start;
        size_t size;
        int16_t code;
    };
    // These limits fit a block of size / 16 + 1 paragraphs, with one paragraph of the pool left
    // free. 65503 bytes take 4093 + 1 = 4094 of 4095, while 65504 take 4095. In the split part,
    // 22495 bytes take 1406 of 1407 and 22496 take all 1407. An empty file still loads as a block.
    const Case cases[] = {
        {0, 65503, LOAD_OK},         // 4094 paragraphs: the last one stays free
        {0, 65504, LOAD_POOL_FULL},  // 4095 would leave none
        {0, 65535, LOAD_POOL_FULL},  // asks for 4096
        {0, 65536, LOAD_TOO_BIG},
        {43000, 22495, LOAD_OK},
        {43000, 22496, LOAD_POOL_FULL},
        {0, 0, LOAD_OK},
    };
    for (const Case& c : cases) {
        // The pool is set up afresh for each case because the file name is always the same: a
        // block left from the case before would be found by name and the new file would not be
        // read.
        sound_driver(SOUND_INIT_POOL, 0, 0, test_pool + 65535, test_pool + c.start);
        put("sound/big.pcs", Bytes(c.size, 7));
        // The driver is given a DOS path with a backslash, while the file was put under the same
        // name with a forward slash.
        EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "sound\\big.pcs"), c.code) << c.start << " " << c.size;
        EXPECT_EQ(table_entries(), c.code == LOAD_OK ? 1 : 0);
    }
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "sound\\none.pcs"), LOAD_NOT_FOUND);
}

TEST_F(PoolTest, FreeingEffectsPacksTheLaterBlocksToThePoolStart) {
    put("a.pcs", flat_sample(100, 1));
    put("b.pcs", flat_sample(300, 2));
    put("inst.pcs", ramp_sample(500));
    kit::Score score;
    score.voices = 1;
    score.instruments = {"inst.pcs"};
    score.events = {kit::score_end(0)};
    const Bytes score_file = kit::encode_score(score);
    put("song.zzz", score_file);
    // The order of loading matters: a.pcs must lie below the score so that freeing it opens a gap,
    // and b.pcs above the instrument so that a block at the end is freed too.
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    ASSERT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "song.zzz"), LOAD_OK);
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "b.pcs"), LOAD_OK);
    // Three loads make four entries, since the score brings in its instrument as a block of its
    // own.
    ASSERT_EQ(table_entries(), 4);

    sound_driver(SOUND_FREE_EFFECTS);
    ASSERT_EQ(table_entries(), 2);
    // The blocks are looked up after the free, because their start paragraphs have changed by
    // then.
    const SOUND_BLOCK* s = block_named("song.zzz", KIND_SCORE);
    const SOUND_BLOCK* i = block_named("inst.pcs", KIND_INSTRUMENT);
    ASSERT_TRUE(s && i);
    EXPECT_EQ(s->start, sound_work.pool_start);
    EXPECT_EQ(i->start, s->start + s->paragraphs);
    // The free mark is the first paragraph after the last block, so it must come down with the
    // blocks, and the free count must grow by the same amount.
    EXPECT_EQ(sound_work.free_mark, i->start + i->paragraphs);
    EXPECT_EQ(sound_work.free_paragraphs, sound_work.total_paragraphs - sound_work.free_mark);
    // The bytes moved with their blocks.
    EXPECT_EQ(0, std::memcmp(paragraph_address(s->start), score_file.data(), score_file.size()));
    const Bytes inst = ramp_sample(500);
    EXPECT_EQ(0, std::memcmp(paragraph_address(i->start), inst.data(), inst.size()));
}

TEST_F(PoolTest, ALoadedEffectIsNotReadAgainUntilItIsFreed) {
    put("a.pcs", flat_sample(40, 5));
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    // The start paragraph is kept for reading the block's bytes after the file has changed.
    const uint16_t start = block_named("a.pcs", KIND_EFFECT)->start;
    // The file changes on disk, then goes: the block stands as loaded.
    put("a.pcs", flat_sample(40, 9));
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    // A sample file has a 16-byte header, so byte 16 is the first sample: 5 from the first load,
    // where a second read would have brought 9.
    EXPECT_EQ(paragraph_address(start)[16], 5);
    remove("a.pcs");
    // Success with the file gone shows that the name is looked up among the loaded blocks and that
    // a match needs no file.
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    EXPECT_EQ(table_entries(), 1);
    // Freed, it is read from its file again.
    sound_driver(SOUND_FREE_EFFECTS);
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_NOT_FOUND);
    put("a.pcs", flat_sample(40, 9));
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    EXPECT_EQ(paragraph_address(block_named("a.pcs", KIND_EFFECT)->start)[16], 9);
}

TEST_F(PoolTest, NamesAreMatchedExactlyAndCaseSensitively) {
    put("a.pcs", flat_sample(40, 5));
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "a.pcs"), LOAD_OK);
    // The same file by another spelling is another block.
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "A.PCS"), LOAD_OK);
    EXPECT_EQ(table_entries(), 2);
    int16_t kind, slot;
    find_block("A.PCS", &kind, &slot);
    EXPECT_EQ(kind, KIND_EFFECT);
    // Slots are counted from 0, so the second effect has slot 1. A name that is not found sets
    // both kind and slot to -1.
    EXPECT_EQ(slot, 1);
    find_block("b.pcs", &kind, &slot);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(slot, -1);
}

TEST_F(PoolTest, AScoreWhoseInstrumentsAreLoadedLoadsOnlyItself) {
    put("i1.pcs", ramp_sample(64));
    put("i2.pcs", ramp_sample(64));
    kit::Score one;
    one.instruments = {"i1.pcs", "i2.pcs"};
    one.events = {kit::score_end(0)};
    kit::Score two = one;
    // The second score names the same instruments in the opposite order, so they have to be
    // matched by name and not by their place in the list.
    two.instruments = {"i2.pcs", "i1.pcs"};
    put("one.zzz", kit::encode_score(one));
    put("two.zzz", kit::encode_score(two));
    ASSERT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "one.zzz"), LOAD_OK);
    EXPECT_EQ(count_block_slots(KIND_INSTRUMENT), 2);
    // With both files gone, the second score can load only if its instruments are taken from the
    // pool; reading either again would fail.
    remove("i1.pcs");
    remove("i2.pcs");
    ASSERT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "two.zzz"), LOAD_OK);
    EXPECT_EQ(count_block_slots(KIND_SCORE), 2);
    EXPECT_EQ(count_block_slots(KIND_INSTRUMENT), 2);
    // Scores go with their instruments, effects stay.
    put("e.pcs", flat_sample(10, 1));
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "e.pcs"), LOAD_OK);
    sound_driver(SOUND_FREE_SCORES);
    EXPECT_EQ(table_entries(), 1);
    EXPECT_NE(block_named("e.pcs", KIND_EFFECT), nullptr);
}

TEST_F(PoolTest, AMissingInstrumentLeavesNeitherItNorItsScoreLoaded) {
    put("i1.pcs", ramp_sample(64));
    kit::Score s;
    // The instrument that exists comes first, so it is already loaded when the missing one fails.
    // The score's block is given up, but i1.pcs stays, which makes the one entry counted below.
    s.instruments = {"i1.pcs", "gone.pcs"};
    s.events = {kit::score_end(0)};
    put("s.zzz", kit::encode_score(s));
    EXPECT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "s.zzz"), LOAD_NOT_FOUND);
    EXPECT_EQ(block_named("s.zzz", KIND_SCORE), nullptr);
    EXPECT_NE(block_named("i1.pcs", KIND_INSTRUMENT), nullptr);
    EXPECT_EQ(table_entries(), 1);
    // Once the file is there, the next start loads what was missing and plays.
    put("gone.pcs", ramp_sample(64));
    // Starting a score also loads it when it is not in the pool. The three entries are then
    // i1.pcs, the score and gone.pcs, and slot 1 belongs to the second instrument named.
    EXPECT_EQ(sound_driver(SOUND_START_SCORE, 4, OUTPUT_SPEAKER_HIFI, "s.zzz"), LOAD_OK);
    EXPECT_EQ(table_entries(), 3);
    EXPECT_NE(sound_work.slots[1].data, NO_SAMPLE);
}

std::string numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "e%d.pcs", i);
    return name;
}

TEST_F(PoolTest, TheTwentySixthBlockFindsNoRoom) {
    for (int i = 0; i < 26; ++i) put(numbered(i), flat_sample(20, uint8_t(i)));
    // The string from numbered is a temporary that lasts to the end of the statement, long enough
    // for the driver call to use its c_str.
    for (int i = 0; i < 25; ++i) ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, numbered(i).c_str()), LOAD_OK);
    // The table and names are copied whole and compared byte by byte, so a refused load that had
    // written part of an entry would show. These tiny files leave most of the pool free: it is the
    // table that is full, though the code is LOAD_POOL_FULL.
    SOUND_BLOCK blocks[SOUND_BLOCKS];
    char names[SOUND_BLOCKS][SOUND_NAME_SIZE];
    std::memcpy(blocks, sound_work.blocks, sizeof blocks);
    std::memcpy(names, sound_work.names, sizeof names);
    const uint16_t free_mark = sound_work.free_mark, free_paragraphs = sound_work.free_paragraphs;
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "e25.pcs"), LOAD_POOL_FULL);
    EXPECT_EQ(0, std::memcmp(blocks, sound_work.blocks, sizeof blocks));
    EXPECT_EQ(0, std::memcmp(names, sound_work.names, sizeof names));
    EXPECT_EQ(sound_work.free_mark, free_mark);
    EXPECT_EQ(sound_work.free_paragraphs, free_paragraphs);
    // A free makes room again, and the table ends where it should.
    sound_driver(SOUND_FREE_EFFECTS);
    EXPECT_EQ(table_entries(), 0);
    EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "e25.pcs"), LOAD_OK);
    EXPECT_EQ(sound_work.free_mark, sound_work.blocks[0].paragraphs);
}

TEST_F(PoolTest, ANameThatDoesNotFitANameEntryIsRefused) {
    // 8-letter folders make a path of the length wanted.
    const std::string folders = "abcdefgh\\abcdefgh\\abcdefgh\\";  // 27 characters
    struct Case {
        std::string file;
        int16_t code;
    };
    // 27 + 12 = 39 characters fit and 27 + 13 = 40 do not. The longer file is also put on disk, so
    // its refusal comes from the name and not from a missing file.
    for (const Case& c : {Case{"abcdefgh.pcs", LOAD_OK}, Case{"abcdefgh.pcsx", LOAD_UNREADABLE}}) {
        std::string path = folders + c.file;
        std::string host = path;
        for (char& ch : host)
            if (ch == '\\') ch = '/';
        put(host, flat_sample(20, 1));
        EXPECT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, path.c_str()), c.code) << path.size();
        // What is loaded is found by its whole name.
        EXPECT_EQ(find_named_block(path.c_str(), KIND_EFFECT) >= 0, c.code == LOAD_OK);
    }
    EXPECT_EQ(table_entries(), 1);

    // A score that names such an instrument.
    kit::Score s;
    s.instruments = {folders + "abcdefghi.pcs"};
    s.events = {kit::score_end(0)};
    put("s.zzz", kit::encode_score(s));
    // No file was put for this 40-character instrument name, so LOAD_UNREADABLE instead of
    // LOAD_NOT_FOUND shows that the length is judged before the file is looked for.
    EXPECT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "s.zzz"), LOAD_UNREADABLE);
    EXPECT_EQ(table_entries(), 1);
}

TEST_F(PoolTest, ScoresWhoseNamesDoNotLieInTheFileAreRefused) {
    // The second byte is the instrument count, and the names follow, each ended by a zero. In the
    // last case the first name is complete but has no file; the expected code shows that all names
    // are checked before an instrument is loaded.
    const Bytes cases[] = {
        {},                                  // no header
        {1},                                 // no instrument count
        {1, 17, 'a', 0},                     // more instruments than slots
        {1, 2, 'a', '.', 'p', 0, 'b', '.'},  // the second name runs off the end
    };
    for (const Bytes& c : cases) {
        put("s.zzz", c);
        EXPECT_EQ(sound_driver(SOUND_LOAD_SCORE, 0, 0, "s.zzz"), LOAD_UNREADABLE) << c.size();
        EXPECT_EQ(table_entries(), 0);
    }
}

TEST_F(PoolTest, SampleLengthsAndLoopsAreTakenOnlyInsideTheFile) {
    struct Case {
        uint16_t loop_start, loop_end, length;
        size_t bytes;
        uint16_t end, slot_loop_start, slot_loop_end;
    };
    // Each row gives the header's loop and length, the sample bytes really present, and the slot
    // expected. The end is cut to the bytes present, 60000 to 10, and the loop is judged against
    // that. A loop that fails is dropped whole: start 0 and NO_LOOP.
    const Case cases[] = {
        {2, 8, 10, 10, 10, 2, 8},                       // a loop inside
        {0, 0xFFFF, 10, 10, 10, 0, NO_LOOP},            // none
        {2, 8, 60000, 10, 10, 2, 8},                    // a length past the file
        {20, 30, 10, 10, 10, 0, NO_LOOP},               // a loop past the end
        {8, 2, 10, 10, 10, 0, NO_LOOP},                 // a loop backwards
        {5, 5, 10, 10, 10, 0, NO_LOOP},                 // an empty loop
        {0, 4, 10, 0, 0, 0, NO_LOOP},                   // no samples at all
    };
    for (const Case& c : cases) {
        // The header words are stored low byte first: loop start, loop end, length. The rest fills
        // it up to 16 bytes, and the resize then adds the samples.
        Bytes file = {uint8_t(c.loop_start), uint8_t(c.loop_start >> 8), uint8_t(c.loop_end), uint8_t(c.loop_end >> 8),
                      uint8_t(c.length),     uint8_t(c.length >> 8),     60,  0, 0, 0, 0, 0, 0, 0, 0, 0};
        file.resize(16 + c.bytes, 1);
        put("x.pcs", file);
        ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "x.pcs"), LOAD_OK);
        const SAMPLE_SLOT s = sample_slot_of(find_named_block("x.pcs", KIND_EFFECT));
        EXPECT_EQ(s.end, c.end);
        EXPECT_EQ(s.loop_start, c.slot_loop_start);
        EXPECT_EQ(s.loop_end, c.slot_loop_end);
        // Without this free the next case would find x.pcs already loaded and test the old
        // contents.
        sound_driver(SOUND_FREE_EFFECTS);
    }
    // A file shorter than its header has no sample.
    put("x.pcs", Bytes{0, 0, 0, 1, 0, 2});
    // The load itself succeeds and makes a block; it is the slot made from the block that reports
    // no sample.
    ASSERT_EQ(sound_driver(SOUND_LOAD_EFFECT, 0, 0, "x.pcs"), LOAD_OK);
    EXPECT_EQ(sample_slot_of(find_named_block("x.pcs", KIND_EFFECT)).data, NO_SAMPLE);
}

TEST_F(PoolTest, AllocationAndFreeingByKindAndSlot) {
    // An allocation returns the block's start paragraph, so the first gets 0 and the next 10,
    // right behind it. Failures are negative: -1 for a kind and slot already in use, -2 for no
    // room.
    EXPECT_EQ(alloc_block(0, KIND_EFFECT, 10), 0);
    EXPECT_EQ(alloc_block(0, KIND_EFFECT, 10), -1);  // (kind, slot) exists
    EXPECT_EQ(alloc_block(0, KIND_SCORE, 5), 10);
    uint16_t paragraphs = 0;
    EXPECT_EQ(block_location(0, KIND_SCORE, &paragraphs), 10);
    EXPECT_EQ(paragraphs, 5);
    EXPECT_EQ(block_location(1, KIND_SCORE, &paragraphs), -1);
    EXPECT_EQ(free_block(3, KIND_EFFECT), -1);
    // Freeing the first block moves the score block down from 10 to 0, and the free mark falls
    // from 15 to 5.
    EXPECT_EQ(free_block(0, KIND_EFFECT), 0);
    EXPECT_EQ(block_location(0, KIND_SCORE, &paragraphs), 0);
    EXPECT_EQ(sound_work.free_mark, 5);
    // With 5 of 4095 paragraphs used, 4090 are free. Asking for all of them fails, while 4089
    // leave the one that must stay free and start at 5.
    EXPECT_EQ(alloc_block(1, KIND_SCORE, 4095 - 5), -2);  // would leave no paragraph free
    EXPECT_EQ(alloc_block(1, KIND_SCORE, 4095 - 5 - 1), 5);
    EXPECT_EQ(count_block_slots(KIND_SCORE), 2);
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 0);
}

}  // namespace
