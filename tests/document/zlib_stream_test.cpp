/*
 * DeflateStream compresses a buffer, as a zlib stream or as raw deflate at a given level, and
 * appends the result to the caller's buffer. The first test pins its output to the exact bytes
 * zlib writes for a few tiny inputs. The second unwraps a state file of one-byte compressed chunks
 * through StateContainer, flips one work-RAM byte and wraps it again. It then requires the same
 * file size and content that differs by that byte alone.
 */
#include "document/containers/zlib_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "document/containers/state_container.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using namespace testing;

// Reads the text as pairs of hex digits, for example "00ff" gives {0x00, 0xFF}; the i + 1 < size
// bound drops a trailing odd digit, and stoul throws on a pair that is not hex.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The streams that zlib 1.2.13 itself makes of the same bytes: a few bytes cost what
// they cost in a RetroArch state, never more.
TEST(ZlibStreamTest, AFewBytesDeflateAsZlibDeflatesThem) {
    // The 31 values 0 to 30, long enough that compression reaches past the single-byte cases.
    Bytes counting;
    for (uint8_t i = 0; i < 31; ++i) {
        counting.push_back(i);
    }
    // One expected stream: the input, kZlibStream or kRawDeflate as the window bits, the level,
    // and the bytes zlib writes as hex.
    struct Case {
        Bytes in;
        int windowBits;
        int level;
        std::string zlib;
    };
    for (const Case& c : {
             // Level -1 is zlib's default level; the empty input must still yield a complete
             // stream rather than nothing.
             Case{{0x22}, kZlibStream, -1, "789c53020000230023"},
             Case{{0xFF, 0x00}, kZlibStream, 6, "789cfbcf000002000100"},
             Case{{0x22}, kZlibStream, 1, "780153020000230023"},
             Case{{0x22}, kZlibStream, 9, "78da53020000230023"},
             Case{counting, kZlibStream, 6,
                  "789c6360646266616563e7e0e4e2e6e1e5e31710141216111513979094929691950300137f01d2"},
             Case{{0x90}, kRawDeflate, 6, "9b0000"},
             Case{{}, kZlibStream, 6, "789c030000000001"},
         }) {
        SCOPED_TRACE(c.zlib);
        // The buffer starts with 0xAA so the test can show that DeflateStream appends after
        // existing bytes and leaves them in place.
        Bytes out = {0xAA};
        ASSERT_TRUE(DeflateStream(c.in, c.windowBits, c.level, out));
        Bytes expected = {0xAA};
        Append(expected, FromHex(c.zlib));
        EXPECT_EQ(out, expected) << "appended after what was there";
    }
}

TEST(ZlibStreamTest, AStateOfOneByteChunksPacksToTheSizeItWas) {
    // The patterned RAM is kept so that the expected content can be rebuilt with the same flip.
    Bytes ram = PatternedBytes(kRamSize);
    // Every compressed chunk of this container holds one byte of the content, so the file is made
    // of very many tiny streams.
    const Bytes file = RzipOfOneByteChunks(FreezeFile(ram));
    StateContainer container;
    ASSERT_TRUE(container.Unwrap(file).ok);
    // Flips every bit of one work-RAM byte, so the change cannot vanish into the pattern.
    container.WorkRam()[5] ^= 0xFF;
    Bytes wrapped;
    ASSERT_TRUE(container.Wrap(wrapped).ok);
    // Packing again must keep the chunk layout's size rather than grow or shrink the file.
    EXPECT_EQ(wrapped.size(), file.size());
    ram[5] ^= 0xFF;
    // The expected content is the freeze file rebuilt with the same byte flipped, so any other
    // change in the round trip fails here.
    EXPECT_EQ(Decompress(wrapped), FreezeFile(ram));
}

}  // namespace
}  // namespace quorvane
