/*
 * Generates random ZSNES-signed state files and drives the editor through its menus on an
 * in-memory file system. The generator favours the byte values listed in HandledValues and the
 * patterned block and icon bytes. One test opens each file and saves it unedited, then compares
 * the result byte by byte with ExpectedAfterSave. The other test checks that opening file b after
 * file a leaves the same controls and the same saved bytes as opening b alone. Fixed seeds make
 * every run's file contents repeatable, and each failure reports its run number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/field_map.h"
#include "support/editor_fixture.h"
#include "support/expected_save.h"
#include "support/flag_bytes.h"
#include "support/open_through_menu.h"

namespace quorvane {
namespace {

using testing::ExpectedAfterSave;
using testing::MemoryFileSystem;
using testing::ScriptedGui;

// Values that the decoders handle, byte by byte, so that generated files hit them
// often; every other byte of a field is drawn from all 256 values.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> HandledValues() {
    // Each entry pairs a file offset with the values it may be set to; RandomFile picks one of
    // them by index modulo the list's length.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> handled = {
        {0x15D3, {0, 1}},
        {0x15FD, {0, 1}},
        {0x15F7, {0, 1}},
        {0x168A, {0, 60}},
        {0x15E5, {0, 1, 2, 3, 4, 5}},
        {0x13B2, {0, 1, 2, 3, 4, 5}},
        {0x15BC, {0, 16}},
        {0x15BA, {0, 16}},
        {0x15BB, {0, 5, 12, 15}},
        {0x15B9, {0, 3, 12, 13}},
        {0x15B7, {0, 1, 14, 47}},
        {0x15B5, {0, 33, 47}},
        {0x15B8, {0, 64, 243}},
        {0x15B6, {0, 114, 243}},
        {0xE43B, {0, 1}},
        {0xE43C, {0, 3}},
        {0xE43D, {0, 5, 7}},
        {0xE43E, {0, 1}},
        {0xE43F, {0, 2}},
        {0xE440, {0, 2}},
    };
    // The five offsets 0xE51B through 0xE51F each get 0xFF or 0x00.
    for (uint32_t station = 0xE51B; station <= 0xE51F; ++station) {
        handled.push_back({station, {0xFF, 0x00}});
    }
    return handled;
}

Bytes RandomFile(std::mt19937& random) {
    static const std::vector<size_t> kSizes = {0,      1,      0x13B3, 0x15D6, 0x15F4,
                                               0x1700, 0xD250, 0xE440, 0xE51D};
    std::uniform_int_distribution<int> pick(0, 99);
    // Each pick(random) draws a fresh number. A file takes a listed size with chance 10 in 100,
    // and the full size with 90 in 100 times 10 in 100, that is 9 in 100. It takes the compact
    // size otherwise, 81 in 100.
    size_t size = pick(random) < 10   ? kSizes[static_cast<size_t>(pick(random)) % kSizes.size()]
                  : pick(random) < 10 ? testing::kFullSize
                                      : testing::kCompactSize;
    // Every file starts as a ZSNES state, however short.
    Bytes bytes(std::max(size, testing::kZsnesSignature.size()));
    for (uint8_t& b : bytes) {
        // random() yields 32 bits; the cast keeps only the low byte.
        b = static_cast<uint8_t>(random());
    }
    std::copy(testing::kZsnesSignature.begin(), testing::kZsnesSignature.end(), bytes.begin());
    // Offsets past the end of a short file are skipped rather than written, so every setter below
    // works on any size.
    auto set = [&](uint32_t offset, uint8_t value) {
        if (offset < bytes.size()) {
            bytes[offset] = value;
        }
    };
    for (const auto& [offset, values] : HandledValues()) {
        // Each listed offset is overwritten with chance 70 in 100; otherwise it keeps its random
        // byte.
        if (pick(random) < 70) {
            set(offset, values[static_cast<size_t>(pick(random)) % values.size()]);
        }
    }
    // The block and the icons match their patterns now and then.
    if (pick(random) < 40) {
        for (uint32_t i = 0; i < 218; ++i) {
            set(0x140A + i, 0xFF);
        }
    }
    const uint8_t tiles[] = {0x0F, 0x34, 0x36, 0x38, 0x3A};
    const uint8_t attributes[][2] = {{0x2C, 0x2C}, {0x34, 0x74}, {0x30, 0x70}};
    // Each icon is two rows, 0x40 bytes apart, of two 2-byte entries: a tile byte, then an
    // attribute byte. The lower row's tile is one more. For 0xD237 with tile 0x34 and attributes
    // {0x34, 0x74}, 0xD237..0xD23A become 34 34 34 74 and 0xD277..0xD27A become 35 34 35 74.
    for (uint32_t icon : {0xD237u, 0xD23Du, 0xD243u, 0xD249u}) {
        if (pick(random) < 70) {
            uint8_t tile = tiles[pick(random) % 5];
            const uint8_t* attribute = attributes[pick(random) % 3];
            for (uint32_t row : {0u, 0x40u}) {
                for (uint32_t column : {0u, 2u}) {
                    set(icon + row + column, static_cast<uint8_t>(tile + (row ? 1 : 0)));
                    set(icon + row + column + 1, attribute[column / 2]);
                }
            }
        }
    }
    return bytes;
}

TEST(RoundTrip, AnUneditedSaveOfAnyFileChangesOnlyWhatItMust) {
    std::mt19937 random(20261212);
    for (int run = 0; run < 400; ++run) {
        Bytes original = RandomFile(random);
        ScriptedGui gui;
        MemoryFileSystem files;
        files.files["game.zst"] = original;
        Editor editor(gui, files);
        testing::OpenThroughMenu(gui, editor.Model(), "game.zst");
        // The save uses SaveMode::Agreed with no edit made; ASSERT stops at the first failing run.
        ASSERT_TRUE(editor.WriteSaveState(SaveMode::Agreed)) << "run " << run;
        const Bytes& saved = files.files["game.zst"];
        Bytes expected = ExpectedAfterSave(original);
        // Sizes are compared first so that indexing expected in the loop stays in range.
        ASSERT_EQ(saved.size(), expected.size()) << "run " << run;
        for (size_t i = 0; i < saved.size(); ++i) {
            ASSERT_EQ(saved[i], expected[i]) << "run " << run << " offset " << std::hex << i;
        }
    }
}

TEST(RoundTrip, AnyFileBAfterAnyFileAShowsAndSavesAsFileBAlone) {
    std::mt19937 random(7);
    for (int run = 0; run < 60; ++run) {
        Bytes a = RandomFile(random);
        Bytes b = RandomFile(random);
        ScriptedGui afterGui, aloneGui;
        MemoryFileSystem afterFiles, aloneFiles;
        afterFiles.files = {{"a.zst", a}, {"b.zst", b}};
        aloneFiles.files = {{"b.zst", b}};
        Editor after(afterGui, afterFiles);
        Editor alone(aloneGui, aloneFiles);
        testing::OpenThroughMenu(afterGui, after.Model(), "a.zst");
        // Queues No for a message the second open may raise, so that open does not wait on an
        // answer.
        afterGui.Answer(MessageResult::No);
        testing::OpenThroughMenu(afterGui, after.Model(), "b.zst");
        testing::OpenThroughMenu(aloneGui, alone.Model(), "b.zst");

        for (const auto& c : after.Model().Controls()) {
            // File > Open Recent lists a too, as it should: the files opened, not the file.
            if (c->name == "mnuRecentFile") {
                continue;
            }
            // Looks the control up by name and index in the editor that opened b alone, so both
            // models must hold the same controls.
            const Control& other = alone.Model().Get(c->name, c->index);
            ASSERT_EQ(c->value, other.value) << "run " << run << " " << c->QualifiedName();
            ASSERT_EQ(c->enabled, other.enabled) << "run " << run << " " << c->QualifiedName();
            ASSERT_EQ(c->visible, other.visible) << "run " << run << " " << c->QualifiedName();
            ASSERT_EQ(c->text, other.text) << "run " << run << " " << c->QualifiedName();
        }
        ASSERT_TRUE(after.WriteSaveState(SaveMode::Agreed));
        ASSERT_TRUE(alone.WriteSaveState(SaveMode::Agreed));
        // The save of b after a must write exactly the bytes of the save of b alone.
        ASSERT_EQ(afterFiles.files["b.zst"], aloneFiles.files["b.zst"]) << "run " << run;
    }
}

}  // namespace
}  // namespace quorvane
