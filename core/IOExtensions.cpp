/*
 * Packs vectors, rotations, rectangles, colours and short strings into a byte stream and unpacks
 * them in the same field order. Readers of several fields check that the whole piece is there
 * before taking its first byte, and then dereference the single reads without testing them. The
 * compressed quaternion forms are built from three angle pieces, and the angle writers share one
 * reduction to a fraction of a turn.
 */
#include "core/IOExtensions.h"

#include "core/Utf8.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <cstdint>

namespace {

// Fails the reader (so nothing after it reads) when fewer than `count` bytes are left.
bool Has(BinaryReader& reader, size_t count)
{
    // A reader that has already failed is refused even if enough bytes are left, so a small piece
    // cannot be read out of step after a larger one fell short.
    if (reader.Failed() || reader.Remaining() < count) {
        reader.Fail();
        return false;
    }
    return true;
}

// [0, 360) as a fraction of a turn; 0 for NaN and infinities.
float TurnFraction(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -90 stays -90,
    // becomes 270 and gives 0.75.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    return r / 360.0f;
}

} // namespace

void IOExtensions::Write(BinaryWriter& writer, const Platform::Vec3& v)
{
    writer.WriteSingle(v.x);
    writer.WriteSingle(v.y);
    writer.WriteSingle(v.z);
}

std::optional<Platform::Vec3> IOExtensions::ReadVector3(BinaryReader& reader)
{
    // Three floats of four bytes. The dereferences below depend on this check, since a single read
    // gives none at the end of the data.
    if (!Has(reader, 12))
        return std::nullopt;
    // Each component is read into its own local because C++ does not fix the order in which call
    // arguments are evaluated; reading inside the constructor call could swap them.
    float x = *reader.ReadSingle();
    float y = *reader.ReadSingle();
    float z = *reader.ReadSingle();
    return Platform::Vec3(x, y, z);
}

void IOExtensions::Write(BinaryWriter& writer, const Platform::Quat& q)
{
    writer.WriteSingle(q.x);
    writer.WriteSingle(q.y);
    writer.WriteSingle(q.z);
    writer.WriteSingle(q.w);
}

std::optional<Platform::Quat> IOExtensions::ReadQuaternion(BinaryReader& reader)
{
    if (!Has(reader, 16))
        return std::nullopt;
    float x = *reader.ReadSingle();
    float y = *reader.ReadSingle();
    float z = *reader.ReadSingle();
    float w = *reader.ReadSingle();
    return Platform::Quat(x, y, z, w);
}

void IOExtensions::Write(BinaryWriter& writer, const Platform::Rect& r)
{
    writer.WriteSingle(r.x);
    writer.WriteSingle(r.y);
    writer.WriteSingle(r.width);
    writer.WriteSingle(r.height);
}

std::optional<Platform::Rect> IOExtensions::ReadRect(BinaryReader& reader)
{
    if (!Has(reader, 16))
        return std::nullopt;
    float x = *reader.ReadSingle();
    float y = *reader.ReadSingle();
    float w = *reader.ReadSingle();
    float h = *reader.ReadSingle();
    return Platform::Rect(x, y, w, h);
}

bool IOExtensions::WriteStringCompressed(BinaryWriter& writer, std::string_view utf8)
{
    // Counts UTF-16 units while checking the whole text before the first byte is written.
    // Characters that would need two units are refused below, so each accepted one adds exactly
    // one. The count can differ from the byte length: "né" is written as count 2 followed by three
    // bytes.
    size_t units = 0;
    size_t pos = 0;
    char32_t cp;
    while (pos < utf8.size()) {
        if (!Utf8::DecodeNext(utf8, pos, cp)) {
            Platform::Log::Error("[IOExtensions] short string is not UTF-8; not written");
            return false;
        }
        if (cp >= 0x10000) {
            Platform::Log::Error("[IOExtensions] short string holds a character outside the Basic Multilingual "
                                 "Plane; not written");
            return false;
        }
        ++units;
    }
    // The count must fit the single byte written below; 256 would be cut to 0 by the cast.
    if (units > kMaxShortStringLength) {
        Platform::Log::Error("[IOExtensions] short string of " + std::to_string(units) +
                             " characters is longer than 255; not written");
        return false;
    }
    writer.WriteByte(static_cast<uint8_t>(units));
    writer.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
    return true;
}

std::optional<std::string> IOExtensions::ReadStringCompressed(BinaryReader& reader)
{
    if (!Has(reader, 1))
        return std::nullopt;
    // The stream stores no byte length, so the end of the text has to be found by decoding. That
    // is done on the bytes still ahead, which are consumed only once the text has proved whole.
    std::span<const uint8_t> rest = reader.Rest();
    const size_t count = rest[0];
    // This view runs to the end of the data and may include later pieces; the loop stops at the
    // count, not at the end of the view.
    const std::string_view text(reinterpret_cast<const char*>(rest.data() + 1), rest.size() - 1);
    size_t units = 0;
    size_t pos = 0;
    char32_t cp;
    while (units < count) {
        if (!Utf8::DecodeNext(text, pos, cp)) {
            reader.Fail(); // cut short or not UTF-8
            return std::nullopt;
        }
        // Characters beyond the Basic Multilingual Plane are accepted here as two units, although
        // WriteStringCompressed refuses to write them.
        units += cp >= 0x10000 ? 2 : 1;
    }
    // A count of 1 followed by a four-byte character ends the loop with 2 units, which lands here.
    if (units != count) { // a surrogate pair split by the count
        reader.Fail();
        return std::nullopt;
    }
    // Takes the count byte and the decoded text together, leaving the reader at the next piece.
    reader.ReadBytes(1 + pos);
    return std::string(text.substr(0, pos));
}

void IOExtensions::WriteColorRGBCompressed(BinaryWriter& writer, const Platform::Color32& c)
{
    writer.WriteByte(c.r);
    writer.WriteByte(c.g);
    writer.WriteByte(c.b);
}

std::optional<Platform::Color32> IOExtensions::ReadColorRGBCompressed(BinaryReader& reader)
{
    if (!Has(reader, 3))
        return std::nullopt;
    uint8_t r = *reader.ReadByte();
    uint8_t g = *reader.ReadByte();
    uint8_t b = *reader.ReadByte();
    return Platform::Color32(r, g, b, 255);
}

void IOExtensions::WriteColorRGBACompressed(BinaryWriter& writer, const Platform::Color32& c)
{
    // Alpha comes last, so the first three bytes match the RGB form.
    WriteColorRGBCompressed(writer, c);
    writer.WriteByte(c.a);
}

std::optional<Platform::Color32> IOExtensions::ReadColorRGBACompressed(BinaryReader& reader)
{
    if (!Has(reader, 4))
        return std::nullopt;
    uint8_t r = *reader.ReadByte();
    uint8_t g = *reader.ReadByte();
    uint8_t b = *reader.ReadByte();
    uint8_t a = *reader.ReadByte();
    return Platform::Color32(r, g, b, a);
}

void IOExtensions::WriteRotationCompressed8(BinaryWriter& writer, float degrees)
{
    // The cast drops the fraction: 90 degrees gives 63.75, stored as 63, which reads back as about
    // 88.94.
    writer.WriteByte(static_cast<uint8_t>(TurnFraction(degrees) * 255.0f));
}

std::optional<float> IOExtensions::ReadRotationCompressed8(BinaryReader& reader)
{
    auto b = reader.ReadByte();
    if (!b)
        return std::nullopt;
    return static_cast<float>(*b) * 360.0f / 255.0f;
}

void IOExtensions::WriteRotationCompressed16(BinaryWriter& writer, float degrees)
{
    // At 270 degrees this stores 49151; the reader sees that word as -16385 and returns about
    // -90.007, the same direction.
    writer.WriteUInt16(static_cast<uint16_t>(TurnFraction(degrees) * 65535.0f));
}

std::optional<float> IOExtensions::ReadRotationCompressed16(BinaryReader& reader)
{
    auto s = reader.ReadInt16();
    if (!s)
        return std::nullopt;
    return static_cast<float>(*s) * 360.0f / 65535.0f;
}

void IOExtensions::WriteQuaternionCompressed8(BinaryWriter& writer, const Platform::Quat& rotation)
{
    Platform::Vec3 e = rotation.EulerAngles();
    WriteRotationCompressed8(writer, e.x);
    WriteRotationCompressed8(writer, e.y);
    WriteRotationCompressed8(writer, e.z);
}

std::optional<Platform::Quat> IOExtensions::ReadQuaternionCompressed8(BinaryReader& reader)
{
    // Checking all three bytes at once keeps a short stream from losing one or two angles before
    // the failure shows, and makes the dereferences below valid.
    if (!Has(reader, 3))
        return std::nullopt;
    float x = *ReadRotationCompressed8(reader);
    float y = *ReadRotationCompressed8(reader);
    float z = *ReadRotationCompressed8(reader);
    return Platform::Quat::Euler(x, y, z);
}

void IOExtensions::WriteQuaternionCompressed16(BinaryWriter& writer, const Platform::Quat& rotation)
{
    Platform::Vec3 e = rotation.EulerAngles();
    WriteRotationCompressed16(writer, e.x);
    WriteRotationCompressed16(writer, e.y);
    WriteRotationCompressed16(writer, e.z);
}

std::optional<Platform::Quat> IOExtensions::ReadQuaternionCompressed16(BinaryReader& reader)
{
    // Three 16-bit angles, which must be taken in the x, y, z order they were written in.
    if (!Has(reader, 6))
        return std::nullopt;
    float x = *ReadRotationCompressed16(reader);
    float y = *ReadRotationCompressed16(reader);
    float z = *ReadRotationCompressed16(reader);
    return Platform::Quat::Euler(x, y, z);
}
