/*
 * Checks the byte buffer that carries saved state: reads bounded by position and length, the
 * layout of typed values, and resizing. A read is judged by the position it returns, just past the
 * last byte taken, or -1 when refused; a write by the chunk's new size.
 */
#include "ByteChunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

ByteChunk chunkOfSize(int n)
{
    ByteChunk chunk;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(n), 0xAB);
    chunk.PutBytes(bytes.data(), n);
    return chunk;
}

} // namespace

TEST(ByteChunk, ReadsOnlyInsideTheChunk)
{
    const ByteChunk chunk = chunkOfSize(16);
    struct Case {
        int pos;
        int n;
        int expected;
    };
    // A read must satisfy pos + n <= 16 with neither negative: 12 + 4 ends exactly at 16, while 12
    // + 5 is refused. Reading nothing at the very end is allowed. In the INT_MAX rows a plain int
    // sum would overflow.
    const Case cases[] = {
        {.pos = -1, .n = 1, .expected = -1},
        {.pos = 16, .n = 1, .expected = -1},
        {.pos = 16, .n = 0, .expected = 16},
        {.pos = 12, .n = 4, .expected = 16},
        {.pos = 12, .n = 5, .expected = -1},
        {.pos = 8, .n = INT_MAX, .expected = -1},
        {.pos = INT_MAX, .n = INT_MAX, .expected = -1},
        {.pos = 0, .n = -1, .expected = -1},
    };
    uint8_t buffer[16];
    for (const Case& c : cases) {
        std::memset(buffer, 0, sizeof(buffer));
        EXPECT_EQ(chunk.GetBytes(buffer, c.n, c.pos), c.expected) << "pos " << c.pos << " n " << c.n;
        if (c.expected < 0) {
            EXPECT_EQ(buffer[0], 0) << "a refused read copies nothing";
        }
    }
}

TEST(ByteChunk, ValuesAreLittleEndianCopies)
{
    ByteChunk chunk;
    const int32_t count = 5192;
    const double value = -0.1234567890123;
    EXPECT_EQ(chunk.Put(&count), 4);
    EXPECT_EQ(chunk.Put(&value), 12);
    // 5192 is 0x1448, so the low byte 0x48 comes first.
    const uint8_t expected[4] = {0x48, 0x14, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(chunk.GetBytes(), expected, 4), 0);

    int32_t countBack = 0;
    double valueBack = 0.0;
    EXPECT_EQ(chunk.Get(&countBack, 0), 4);
    EXPECT_EQ(chunk.Get(&valueBack, 4), 12);
    EXPECT_EQ(countBack, 5192);
    EXPECT_EQ(std::memcmp(&valueBack, &value, sizeof(double)), 0);
    // Eight bytes from position 5 would end at 13, one past the 12 stored.
    EXPECT_EQ(chunk.Get(&valueBack, 5), -1);
}

TEST(ByteChunk, ResizeAndClear)
{
    ByteChunk chunk = chunkOfSize(3);
    chunk.Resize(10);
    EXPECT_EQ(chunk.Size(), 10);
    // A negative size counts as zero.
    chunk.Resize(-4);
    EXPECT_EQ(chunk.Size(), 0);
    chunk = chunkOfSize(3);
    chunk.Clear();
    EXPECT_EQ(chunk.Size(), 0);
    EXPECT_EQ(chunk.PutBytes(nullptr, 0), 0);
}
