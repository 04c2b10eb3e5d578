// Sources: core/BinaryReader.cpp core/BinaryWriter.cpp core/IOExtensions.cpp core/Utf8.cpp platform/engine/Log.cpp platform/math/Quat.cpp
//
// Reads a stream of byte-stream pieces chosen by the input itself. Any crash, sanitizer report
// or broken invariant (a failed read that consumed bytes, a read text that does not write back
// the same) aborts.
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/IOExtensions.h"
#include "core/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace BinaryReaderFuzz {

// Calls abort rather than assert, so the checks also hold in builds that define NDEBUG.
inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The input is both program and data: one byte picks a read, and the bytes after it are what that
// read consumes. With the bytes 00 2A, 0 % 20 picks ReadByte, which takes 2A; the next pick finds
// no input and ends the loop.
inline int FuzzOne(const uint8_t* data, size_t size)
{
    BinaryReader r(std::span<const uint8_t>(data, size));
    while (!r.Failed()) {
        auto op = r.ReadByte();
        // Running out of input between two reads is the normal end, not a broken rule.
        if (!op)
            break;
        // Taken after the choosing byte, so it marks where the read's own bytes begin.
        const size_t before = r.Position();
        bool ok = true;
        switch (*op % 20) {
        case 0: ok = r.ReadByte().has_value(); break;
        case 1: ok = r.ReadBoolean().has_value(); break;
        case 2: ok = r.ReadInt16().has_value(); break;
        case 3: ok = r.ReadUInt32().has_value(); break;
        case 4: ok = r.ReadInt64().has_value(); break;
        case 5: ok = r.ReadSingle().has_value(); break;
        case 6: ok = r.ReadDouble().has_value(); break;
        case 7: ok = r.Read7BitEncodedInt().has_value(); break;
        case 8: {
            auto text = r.ReadString();
            ok = text.has_value();
            if (text) {
                Check(Utf8::IsValid(*text));
                BinaryWriter w;
                w.WriteString(*text);
                BinaryReader again(w.Bytes());
                // AtEnd shows that the writer added nothing after the text. Only the text is
                // compared here, not the bytes as in the compressed case.
                Check(again.ReadString() == text && again.AtEnd());
            }
            break;
        }
        case 9: {
            auto text = IOExtensions::ReadStringCompressed(r);
            ok = text.has_value();
            if (text) {
                Check(Utf8::IsValid(*text));
                BinaryWriter w;
                // Texts with characters beyond the BMP read but are refused when written.
                if (IOExtensions::WriteStringCompressed(w, *text)) {
                    // The lengths are compared first, so std::equal then covers exactly the bytes
                    // that the read consumed.
                    Check(w.Size() == r.Position() - before);
                    Check(std::equal(w.Bytes().begin(), w.Bytes().end(), data + before));
                }
            }
            break;
        }
        case 10: ok = IOExtensions::ReadVector3(r).has_value(); break;
        case 11: ok = IOExtensions::ReadQuaternion(r).has_value(); break;
        case 12: ok = IOExtensions::ReadRect(r).has_value(); break;
        case 13: ok = IOExtensions::ReadColorRGBCompressed(r).has_value(); break;
        case 14: ok = IOExtensions::ReadColorRGBACompressed(r).has_value(); break;
        case 15: ok = IOExtensions::ReadRotationCompressed8(r).has_value(); break;
        case 16: ok = IOExtensions::ReadRotationCompressed16(r).has_value(); break;
        case 17: ok = IOExtensions::ReadQuaternionCompressed8(r).has_value(); break;
        case 18: ok = IOExtensions::ReadQuaternionCompressed16(r).has_value(); break;
        case 19: {
            auto n = r.ReadByte();
            // The count is used only if it was read; it is one byte, so at most 255 bytes are
            // asked for.
            ok = n && r.ReadBytes(*n).has_value();
            break;
        }
        }
        Check(r.Position() <= size);
        // A read must give a value exactly when the reader has not failed: a value with the
        // failure flag set aborts, and so does no value without it.
        Check(ok != r.Failed());
        // Case 19 is left out because it makes two reads. With a count of 5 and only 2 bytes left,
        // the count is already consumed when ReadBytes fails, so the position is one past before.
        if (!ok && *op % 20 != 19)
            Check(r.Position() == before);
    }
    return 0;
}

} // namespace BinaryReaderFuzz

#ifndef VEVOZER_FUZZ_REPLAY
// The entry point that libFuzzer calls once for each input. Defining VEVOZER_FUZZ_REPLAY leaves it
// out, while FuzzOne stays available to be called directly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return BinaryReaderFuzz::FuzzOne(data, size);
}
#endif
