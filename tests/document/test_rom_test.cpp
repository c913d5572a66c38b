#include "support/test_rom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/save_state_file.h"
#include "support/golden_fields.h"

namespace quorvane {
namespace {

using namespace testing;

TEST(TestRom, HeaderDeclaresA32KiBLoRomWith8KiBOfBatteryRam) {
    const Bytes rom = TestRom();
    ASSERT_EQ(rom.size(), 0x8000u);
    EXPECT_EQ(std::string(rom.begin() + kRomHeader, rom.begin() + kRomHeader + 21), kRomTitle);
    EXPECT_EQ(rom[kRomMapMode], 0x20);
    EXPECT_EQ(rom[kRomCartridgeType], 0x02);
    EXPECT_EQ(rom[kRomSizeCode], 0x05);
    EXPECT_EQ(size_t{0x400} << rom[kRomSizeCode], rom.size());
    EXPECT_EQ(rom[kRomBatteryRamCode], 0x03);
    EXPECT_EQ(size_t{0x400} << rom[kRomBatteryRamCode], kRomBatteryRamSize);
    EXPECT_EQ(RomWord(rom, kRomResetVector), 0x8000);
}

TEST(TestRom, ChecksumIsTheSumOfEveryByteAndItsComplementCompletesIt) {
    const Bytes rom = TestRom();
    uint32_t sum = 0;
    for (uint8_t byte : rom) {
        sum += byte;
    }
    EXPECT_EQ(RomWord(rom, kRomChecksum), sum & 0xFFFF);
    EXPECT_EQ(RomWord(rom, kRomChecksum) + RomWord(rom, kRomComplement), 0xFFFF);
}

TEST(TestRom, VectorsPointIntoTheCode) {
    const Bytes rom = TestRom();
    for (size_t vector : {0x7FE4, 0x7FE6, 0x7FE8, 0x7FEA, 0x7FEE, 0x7FF4, 0x7FF8, 0x7FFA, 0x7FFE}) {
        EXPECT_EQ(rom.at(RomWord(rom, vector) - 0x8000), kRti) << std::hex << vector;
    }
}

// The code, decoded: the set-up, then one LDA #imm / STA $7E:addr per write in the
// table, in order, then a branch to itself.
TEST(TestRom, CodeStoresEveryValueOfTheTableAndLoops) {
    const Bytes rom = TestRom();
    EXPECT_EQ(Bytes(rom.begin(), rom.begin() + kRomPrologue),
              (Bytes{kSei, kClc, kXce, kSep, 0x20}));
    size_t at = kRomPrologue;
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(rom[at], kLdaImmediate) << at;
        EXPECT_EQ(rom[at + 1], write.value) << at;
        ASSERT_EQ(rom[at + 2], kStaLong) << at;
        const uint32_t address = rom[at + 3] | rom[at + 4] << 8 | (rom[at + 5] - 0x7E) << 16;
        EXPECT_EQ(address, write.address) << at;
        at += kRomPairSize;
    }
    EXPECT_EQ(rom[at], kBra);
    EXPECT_EQ(rom[at + 1], 0xFE);
}

// Every byte the ROM writes is a byte of the editor's fields, written once, so a
// state of it shows the editor reading each one from its own place.
TEST(TestRom, WritesLieInTheFieldsOnceEach) {
    std::set<uint32_t> seen;
    for (const RomWrite& write : TestRomWrites()) {
        EXPECT_TRUE(IsGoldenOffset(write.address + kWorkRamOffset)) << std::hex << write.address;
        EXPECT_TRUE(seen.insert(write.address).second) << std::hex << write.address;
        EXPECT_LT(write.address, 0x20000u);
    }
    EXPECT_GE(seen.size(), 60u);
}

}  // namespace
}  // namespace quorvane
