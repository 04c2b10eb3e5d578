// Sources: core/Base64.cpp core/Gzip.cpp core/Utf8.cpp core/Zipper.cpp platform/engine/Log.cpp
// Libraries: -lz
//
// Unzips the input both as Base64 text and as the raw bytes behind the Base64, and zips it as
// text. Any crash, sanitizer report or broken round trip aborts.
#include "core/Base64.h"
#include "core/Utf8.h"
#include "core/Zipper.h"
#include "platform/engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ZipperFuzz {

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

inline int FuzzOne(const uint8_t* data, size_t size)
{
    static const bool quiet = (Platform::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The input as the packed bytes (count, gzip stream) and as the Base64 text itself.
    for (const std::string& zipped : {Base64::Encode(std::span(data, size)), std::string(text)}) {
        auto plain = Vumo::Zipper::UnzipString(zipped);
        if (!plain)
            continue;
        Check(Utf8::IsValid(*plain));
        auto again = Vumo::Zipper::ZipString(*plain);
        Check(again.has_value() && Vumo::Zipper::UnzipString(*again) == plain);
    }

    if (Utf8::IsValid(text) && size < 65536) {
        auto zipped = Vumo::Zipper::ZipString(text);
        Check(zipped.has_value());
        Check(Vumo::Zipper::UnzipString(*zipped) == text);
    }
    return 0;
}

} // namespace ZipperFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return ZipperFuzz::FuzzOne(data, size);
}
#endif
