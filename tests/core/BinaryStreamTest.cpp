/*
 * Pins the byte format of BinaryWriter and BinaryReader by comparing written output with literal
 * byte tables and reading the same tables back. Since both directions are held to fixed bytes,
 * matching mistakes in writer and reader cannot cancel out. The later tests cover the reader's
 * failure rules: a read that cannot finish gives an empty optional, marks the reader as failed and
 * leaves the position where it was.
 */
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BinaryStream, NumbersAreLittleEndian)
{
    BinaryWriter w;
    w.WriteByte(0xAB);
    w.WriteSByte(-2);
    w.WriteBoolean(true);
    w.WriteInt16(-2);
    w.WriteUInt16(0x1234);
    w.WriteInt32(0x01020304);
    w.WriteInt64(-1);
    w.WriteSingle(1.0f);
    w.WriteDouble(-2.0);
    // The last twelve bytes are the IEEE 754 patterns, low byte first: 1.0f is 0x3F800000 and -2.0
    // is 0xC000000000000000.
    const Bytes expected = {0xAB, 0xFE, 0x01, 0xFE, 0xFF, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
    EXPECT_EQ(w.Bytes(), expected);

    BinaryReader r(expected);
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadSByte(), -2);
    EXPECT_EQ(r.ReadBoolean(), true);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadInt32(), 0x01020304);
    EXPECT_EQ(r.ReadInt64(), -1);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Failed());
}

TEST(BinaryStream, BooleanReadsAnyNonZeroAsTrue)
{
    const Bytes bytes = {0x00, 0x02};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadBoolean(), false);
    EXPECT_EQ(r.ReadBoolean(), true);
}

TEST(BinaryStream, VarintLengths)
{
    struct Case {
        int32_t value;
        Bytes bytes;
    };
    // Each byte carries seven bits, lowest group first, with 0x80 set on all but the last. 300 is
    // 2 x 128 + 44, giving 0x2C | 0x80 = 0xAC and then 0x02. -1 goes out as its unsigned 32-bit
    // pattern, so after four full groups four bits are left: 0x0F.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16384, {0x80, 0x80, 0x01}},
        {INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        w.Write7BitEncodedInt(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
        BinaryReader r(c.bytes);
        EXPECT_EQ(r.Read7BitEncodedInt(), c.value);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(BinaryStream, StringsCarryTheirByteCount)
{
    BinaryWriter w;
    // The prefix counts UTF-8 bytes, not characters: one letter plus a two-byte character makes 3.
    w.WriteString("h\xC3\xA9");
    w.WriteString("");
    EXPECT_EQ(w.Bytes(), (Bytes{0x03, 'h', 0xC3, 0xA9, 0x00}));

    std::string longText(200, 'x');
    BinaryWriter w2;
    w2.WriteString(longText);
    // 200 needs a two-byte prefix, 0x48 | 0x80 and then 1, hence 202. The ASSERT ends the test
    // before the indexing below could run past a shorter buffer.
    ASSERT_EQ(w2.Size(), 202u);
    EXPECT_EQ(w2.Bytes()[0], 0xC8);
    EXPECT_EQ(w2.Bytes()[1], 0x01);
    BinaryReader r(w2.Bytes());
    EXPECT_EQ(r.ReadString(), longText);
}

TEST(BinaryStream, BadInputFailsWithoutConsuming)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"count beyond the bytes left", {0x05, 'a', 'b'}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"varint of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"fifth varint byte too big", {0x80, 0x80, 0x80, 0x80, 0x10}},
        {"varint cut short", {0x80}},
        {"invalid UTF-8", {0x02, 0xC3, 0x28}},
        {"overlong UTF-8", {0x02, 0xC0, 0xAF}},
        {"encoded surrogate", {0x03, 0xED, 0xA0, 0x80}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        BinaryReader r(c.bytes);
        EXPECT_FALSE(r.ReadString().has_value()) << c.name;
        EXPECT_TRUE(r.Failed()) << c.name;
        // In the UTF-8 cases the count itself is readable, so position 0 means that a bad text
        // gives back its prefix too.
        EXPECT_EQ(r.Position(), 0u) << c.name;
    }
}

TEST(BinaryStream, FailureSticks)
{
    const Bytes bytes = {0x01, 0x02, 0x03};
    BinaryReader r(bytes);
    // Three bytes are one short of an int32; none of them may be consumed.
    EXPECT_FALSE(r.ReadInt32().has_value());
    EXPECT_EQ(r.Position(), 0u);
    // Enough bytes for these, but the group already failed.
    EXPECT_FALSE(r.ReadByte().has_value());
    EXPECT_FALSE(r.ReadInt16().has_value());
    EXPECT_FALSE(r.ReadBytes(1).has_value());
}

TEST(BinaryStream, ReadBytesIsBoundedByWhatIsLeft)
{
    const Bytes bytes = {1, 2, 3, 4};
    BinaryReader r(bytes);
    auto two = r.ReadBytes(2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(Bytes(two->begin(), two->end()), (Bytes{1, 2}));
    EXPECT_EQ(r.Remaining(), 2u);
    // Two bytes remain, so three are refused and the position stays behind the earlier successful
    // read.
    EXPECT_FALSE(r.ReadBytes(3).has_value());
    EXPECT_EQ(r.Position(), 2u);
}

} // namespace
