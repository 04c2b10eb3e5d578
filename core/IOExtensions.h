#pragma once

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec3.h"

#include <optional>
#include <string>
#include <string_view>

// Small values on a binary stream, the pieces of the car, plate and replay formats. Readers
// give none, consuming nothing, when the bytes left do not hold a whole piece.
class IOExtensions {
public:
    static constexpr size_t kMaxShortStringLength = 255;

    // x, y, z as floats (12 bytes).
    static void Write(BinaryWriter& writer, const Platform::Vec3& value);
    static std::optional<Platform::Vec3> ReadVector3(BinaryReader& reader);
    // x, y, z, w as floats (16 bytes).
    static void Write(BinaryWriter& writer, const Platform::Quat& value);
    static std::optional<Platform::Quat> ReadQuaternion(BinaryReader& reader);
    // x, y, width, height as floats (16 bytes).
    static void Write(BinaryWriter& writer, const Platform::Rect& value);
    static std::optional<Platform::Rect> ReadRect(BinaryReader& reader);

    // One count byte (UTF-16 code units), then the characters in UTF-8. Text of more than 255
    // units, with a character outside the Basic Multilingual Plane, or not UTF-8 is refused:
    // false, a log line, nothing written.
    static bool WriteStringCompressed(BinaryWriter& writer, std::string_view utf8);
    static std::optional<std::string> ReadStringCompressed(BinaryReader& reader);

    // Red, green, blue bytes; the reader gives alpha 255.
    static void WriteColorRGBCompressed(BinaryWriter& writer, const Platform::Color32& colour);
    static std::optional<Platform::Color32> ReadColorRGBCompressed(BinaryReader& reader);
    // Red, green, blue, alpha bytes.
    static void WriteColorRGBACompressed(BinaryWriter& writer, const Platform::Color32& colour);
    static std::optional<Platform::Color32> ReadColorRGBACompressed(BinaryReader& reader);

    // Degrees brought into [0, 360), then truncated to 255 or 65535 steps of a full turn; a
    // NaN or infinite angle is written as 0. The 16-bit reader takes the word as signed, so
    // angles from about 180 degrees read back negative (the same direction).
    static void WriteRotationCompressed8(BinaryWriter& writer, float degrees);
    static std::optional<float> ReadRotationCompressed8(BinaryReader& reader);
    static void WriteRotationCompressed16(BinaryWriter& writer, float degrees);
    static std::optional<float> ReadRotationCompressed16(BinaryReader& reader);

    // The rotation's Euler angles x, y, z with the matching angle piece.
    static void WriteQuaternionCompressed8(BinaryWriter& writer, const Platform::Quat& rotation);
    static std::optional<Platform::Quat> ReadQuaternionCompressed8(BinaryReader& reader);
    static void WriteQuaternionCompressed16(BinaryWriter& writer, const Platform::Quat& rotation);
    static std::optional<Platform::Quat> ReadQuaternionCompressed16(BinaryReader& reader);
};
