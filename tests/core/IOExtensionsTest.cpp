/*
 * Pins down the byte layout that IOExtensions writes and checks that its readers accept it. A
 * BinaryWriter collects the bytes, which are compared with literal values and then usually read
 * back through a BinaryReader. Readers return optionals, and a failed read must leave the reader
 * at the start of the piece, marked as failed. A refused string likewise leaves the writer as it
 * was. The compressed angles lose precision, so those round trips compare rotations within a
 * tolerance.
 */
#include "core/IOExtensions.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Platform::Color32;
using Platform::Quat;
using Platform::Vec3;

TEST(IOExtensions, FloatPiecesHaveExactBytes)
{
    BinaryWriter w;
    IOExtensions::Write(w, Vec3(1.0f, -2.0f, 0.5f));
    IOExtensions::Write(w, Quat(0.0f, 0.0f, -1.0f, 2.0f));
    IOExtensions::Write(w, Platform::Rect(1.0f, 0.0f, 2.0f, -0.5f));
    // Eleven 32-bit floats, 44 bytes, low byte first: 1.0 is 0x3F800000 and appears as 00 00 80
    // 3F. The quaternion is stored as x, y, z, w.
    const Bytes expected = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF,
                            0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xBF};
    EXPECT_EQ(w.Bytes(), expected);

    // Reads the literal bytes rather than the writer's output, so a mistake shared by writer and
    // reader cannot cancel out.
    BinaryReader r(expected);
    auto v = IOExtensions::ReadVector3(r);
    auto q = IOExtensions::ReadQuaternion(r);
    auto rect = IOExtensions::ReadRect(r);
    ASSERT_TRUE(v && q && rect);
    // Exact comparison is fine here, since these values have exact float forms and are stored
    // unrounded.
    EXPECT_EQ(v->x, 1.0f);
    EXPECT_EQ(v->y, -2.0f);
    EXPECT_EQ(v->z, 0.5f);
    EXPECT_EQ(q->z, -1.0f);
    EXPECT_EQ(q->w, 2.0f);
    EXPECT_EQ(*rect, Platform::Rect(1.0f, 0.0f, 2.0f, -0.5f));
    // Together the three readers must use up exactly the 44 bytes.
    EXPECT_TRUE(r.AtEnd());
}

TEST(IOExtensions, ShortStringBytes)
{
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // One count byte, then the text as UTF-8. The count is in characters, so U+20AC followed by a
    // has count 2 but four bytes of text. That literal is split in two because the hex escape
    // would otherwise swallow the a as another digit.
    const Case cases[] = {
        {"abc", {0x03, 0x61, 0x62, 0x63}},
        {"", {0x00}},
        {"\xC3\xA9", {0x01, 0xC3, 0xA9}},                      // U+00E9
        {"\xE2\x82\xAC" "a", {0x02, 0xE2, 0x82, 0xAC, 0x61}},  // U+20AC then a
        {"\xEF\xBF\xBF", {0x01, 0xEF, 0xBF, 0xBF}},             // last BMP character
    };
    for (const auto& c : cases) {
        BinaryWriter w;
        ASSERT_TRUE(IOExtensions::WriteStringCompressed(w, c.text)) << c.text;
        EXPECT_EQ(w.Bytes(), c.bytes) << c.text;
        Bytes stream = c.bytes;
        stream.push_back(0x7E); // what follows must stay unread
        BinaryReader r(stream);
        EXPECT_EQ(IOExtensions::ReadStringCompressed(r), c.text);
        // The marker byte comes out next only if the reader stopped exactly at the end of the
        // text.
        EXPECT_EQ(r.ReadByte(), 0x7E);
    }
}

TEST(IOExtensions, ShortStringCountsCharactersNotBytes)
{
    // The largest count one byte can hold, in characters of two bytes each: 255 x 2 = 510 bytes of
    // text after the count.
    std::string longest;
    for (int i = 0; i < 255; ++i)
        longest += "\xC3\xA9";
    BinaryWriter w;
    ASSERT_TRUE(IOExtensions::WriteStringCompressed(w, longest));
    EXPECT_EQ(w.Size(), 1u + 510u);
    EXPECT_EQ(w.Bytes()[0], 255);
    BinaryReader r(w.Bytes());
    EXPECT_EQ(IOExtensions::ReadStringCompressed(r), longest);
}

TEST(IOExtensions, ShortStringWriterRefusesWhatTheCountCannotHold)
{
    Platform::LogCapture log;
    const std::string cases[] = {
        std::string(256, 'a'),          // one unit too many: the count byte would wrap to 0
        "\xF0\x9F\x98\x80",              // needs a surrogate pair
        "ab\xFF",                        // not UTF-8
    };
    for (const auto& text : cases) {
        BinaryWriter w;
        // The byte already in the stream must be all that remains, so the text has to be checked
        // before its count is written.
        w.WriteByte(0x11);
        EXPECT_FALSE(IOExtensions::WriteStringCompressed(w, text));
        EXPECT_EQ(w.Bytes(), Bytes{0x11}) << "nothing written";
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("[IOExtensions]"));
}

TEST(IOExtensions, ShortStringReaderFailsOnBadInput)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last case is one character of four bytes that takes two UTF-16 units, while the count
    // allows one.
    const Case cases[] = {
        {"no count", {}},
        {"fewer characters than counted", {0x03, 'a', 'b'}},
        {"character cut short", {0x01, 0xE2, 0x82}},
        {"not UTF-8", {0x01, 0xFF}},
        {"lone continuation byte", {0x01, 0x80}},
        {"pair split by the count", {0x01, 0xF0, 0x9F, 0x98, 0x80}},
    };
    for (const auto& c : cases) {
        BinaryReader r(c.bytes);
        EXPECT_FALSE(IOExtensions::ReadStringCompressed(r).has_value()) << c.name;
        EXPECT_TRUE(r.Failed()) << c.name;
        // The count byte is given back as well, even when the failure comes later, in the middle
        // of a character.
        EXPECT_EQ(r.Position(), 0u) << c.name;
    }
}

TEST(IOExtensions, Colours)
{
    BinaryWriter w;
    // Alpha 40 is not stored in the three-byte form, so reading it back yields 255.
    IOExtensions::WriteColorRGBCompressed(w, Color32(10, 20, 30, 40));
    IOExtensions::WriteColorRGBACompressed(w, Color32(1, 2, 3, 4));
    EXPECT_EQ(w.Bytes(), (Bytes{0x0A, 0x14, 0x1E, 0x01, 0x02, 0x03, 0x04}));
    BinaryReader r(w.Bytes());
    EXPECT_EQ(IOExtensions::ReadColorRGBCompressed(r), Color32(10, 20, 30, 255));
    EXPECT_EQ(IOExtensions::ReadColorRGBACompressed(r), Color32(1, 2, 3, 4));
}

TEST(IOExtensions, AngleBytes)
{
    struct Case {
        float degrees;
        uint8_t byte;
        uint16_t word;
    };
    // The angle is brought into 0..360, divided by 360, scaled by 255 or 65535 and cut off. 180
    // gives 127.5 and so 127; -720.5 leaves -0.5, becomes 359.5 and gives 254.6 and so 254.
    const Case cases[] = {
        {0.0f, 0, 0},
        {-90.0f, 191, 49151},     // 270 / 360 x 255 = 191.25
        {270.0f, 191, 49151},
        {359.99f, 254, 65533},
        {720.0f, 0, 0},
        {-720.5f, 254, 65443},    // remainder with the angle's sign, then + 360
        {180.0f, 127, 32767},
    };
    for (const auto& c : cases) {
        BinaryWriter w8, w16;
        IOExtensions::WriteRotationCompressed8(w8, c.degrees);
        IOExtensions::WriteRotationCompressed16(w16, c.degrees);
        EXPECT_EQ(w8.Bytes(), Bytes{c.byte}) << c.degrees;
        // The word is stored low byte first: 49151 is 0xBFFF and appears as FF BF.
        EXPECT_EQ(w16.Bytes(), (Bytes{static_cast<uint8_t>(c.word), static_cast<uint8_t>(c.word >> 8)})) << c.degrees;
    }
}

TEST(IOExtensions, AngleReaders)
{
    const Bytes byte191 = {191};
    BinaryReader r8(byte191);
    // 191 x 360 / 255 = 269.647, so 270 does not come back exactly; cutting off can cost almost
    // one step of about 1.41 degrees.
    EXPECT_NEAR(*IOExtensions::ReadRotationCompressed8(r8), 269.647f, 1e-3f);

    // The word is read signed: 65533 is -3, 49151 is -16385.
    const Bytes words = {0xFD, 0xFF, 0xFF, 0xBF, 0xFF, 0x7F};
    BinaryReader r16(words);
    // -3 x 360 / 65535 is about -0.0165. Read signed, words cover about -180 to 180 degrees, while
    // the byte form covers 0 to 360.
    EXPECT_NEAR(*IOExtensions::ReadRotationCompressed16(r16), -0.0164797f, 1e-6f);
    EXPECT_NEAR(*IOExtensions::ReadRotationCompressed16(r16), -90.0069f, 1e-3f);
    EXPECT_NEAR(*IOExtensions::ReadRotationCompressed16(r16), 179.9973f, 1e-3f);
}

TEST(IOExtensions, NonFiniteAnglesWriteZero)
{
    // Neither value has a usable remainder. Zero is written at the normal width, one byte and then
    // two, so later data keeps its place in the stream.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        BinaryWriter w;
        IOExtensions::WriteRotationCompressed8(w, bad);
        IOExtensions::WriteRotationCompressed16(w, bad);
        EXPECT_EQ(w.Bytes(), (Bytes{0, 0, 0}));
    }
}

TEST(IOExtensions, RotationsUseEulerAnglesXYZ)
{
    // Euler order z, x, y: Euler(30, 45, 60) reads back as the angles 30, 45, 60.
    const Quat rotation = Quat::Euler(30.0f, 45.0f, 60.0f);
    BinaryWriter w16, w8;
    IOExtensions::WriteQuaternionCompressed16(w16, rotation);
    IOExtensions::WriteQuaternionCompressed8(w8, rotation);
    // 30 -> 5461.25, 45 -> 8191.875, 60 -> 10922.5 steps of 65535; 21.25, 31.875, 42.5 of 255.
    EXPECT_EQ(w16.Bytes(), (Bytes{0x55, 0x15, 0xFF, 0x1F, 0xAA, 0x2A}));
    EXPECT_EQ(w8.Bytes(), (Bytes{21, 31, 42}));

    BinaryReader r16(w16.Bytes());
    auto back16 = IOExtensions::ReadQuaternionCompressed16(r16);
    ASSERT_TRUE(back16.has_value());
    // One 16-bit step is about 0.0055 degrees and one 8-bit step about 1.41, so the two limits sit
    // a little above a single step.
    EXPECT_LT(Quat::Angle(*back16, rotation), 0.01f);
    BinaryReader r8(w8.Bytes());
    auto back8 = IOExtensions::ReadQuaternionCompressed8(r8);
    ASSERT_TRUE(back8.has_value());
    EXPECT_LT(Quat::Angle(*back8, rotation), 2.0f);
}

TEST(IOExtensions, RotationAboveHalfTurnReadsBackAsTheSameRotation)
{
    // Angles above 180 come back negative because the word is read signed: 200 is stored as 36408,
    // read as -29128 and gives about -160. That is the same direction, so the rotations are
    // compared and not the angles.
    const Quat rotation = Quat::Euler(10.0f, 200.0f, 300.0f);
    BinaryWriter w;
    IOExtensions::WriteQuaternionCompressed16(w, rotation);
    BinaryReader r(w.Bytes());
    auto back = IOExtensions::ReadQuaternionCompressed16(r);
    ASSERT_TRUE(back.has_value());
    EXPECT_LT(Quat::Angle(*back, rotation), 0.01f);
}

TEST(IOExtensions, TruncatedPiecesFailWithoutConsuming)
{
    // Enough for one float or two 16-bit angles, but short of each whole piece. The readers
    // therefore get partway at most, and must still leave the position at 0.
    const Bytes five = {1, 2, 3, 4, 5};
    using Reader = bool (*)(BinaryReader&);
    const std::pair<const char*, Reader> readers[] = {
        {"vector", [](BinaryReader& r) { return IOExtensions::ReadVector3(r).has_value(); }},
        {"quaternion", [](BinaryReader& r) { return IOExtensions::ReadQuaternion(r).has_value(); }},
        {"rect", [](BinaryReader& r) { return IOExtensions::ReadRect(r).has_value(); }},
        {"rotation16", [](BinaryReader& r) { return IOExtensions::ReadQuaternionCompressed16(r).has_value(); }},
    };
    for (const auto& [name, read] : readers) {
        BinaryReader r(five);
        EXPECT_FALSE(read(r)) << name;
        EXPECT_EQ(r.Position(), 0u) << name;
        EXPECT_TRUE(r.Failed()) << name;
    }
    // One byte short of the three that both compressed forms need.
    const Bytes two = {1, 2};
    BinaryReader rgb(two);
    EXPECT_FALSE(IOExtensions::ReadColorRGBCompressed(rgb).has_value());
    BinaryReader q8(two);
    EXPECT_FALSE(IOExtensions::ReadQuaternionCompressed8(q8).has_value());
    EXPECT_EQ(q8.Position(), 0u);
}

} // namespace
