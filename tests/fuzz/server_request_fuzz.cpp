// Sources: server/Request.cpp
//
// A request body as the server decodes it: the size and depth caps, the JSON reader, then the
// parameter checks of a call with lists, numbers, dates and GUIDs. Anything accepted must be an
// object whose checked values read back as their types. Any crash or sanitizer report aborts.
#include "server/Request.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace ServerRequestFuzz {

inline void Check(bool ok)
{
    if (!ok) std::abort();
}

inline int FuzzOne(const uint8_t* data, size_t size)
{
    using namespace Vevozer::Server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Refusal refusal;
    auto decoded = DecodeBody(body, refusal);
    if (!decoded) {
        Check(refusal.status >= 400 && refusal.status < 500 && !refusal.reason.empty());
        return 0;
    }
    Check(decoded->is_object());
    static const std::vector<ParamSpec> specs = {
        ObjectList("scores", 50, {Number("score", 0, 1e9), Text("track", 64), Integer("gameMode", 0, 31)}, false),
        Integer("appVersion", 0, 1e9, false),
        TextList("ids", 100, 32, false),
        Nullable(Text("name", 128, false)),
        Date("date", false),
        Guid("installId", false),
        Bool("flag", false),
    };
    Refusal bad;
    if (CheckParams(specs, *decoded, bad)) {
        if (auto d = decoded->find("date"); d != decoded->end()) {
            auto ms = ParseIsoDate(d->get<std::string>());
            Check(ms.has_value() && ParseIsoDate(FormatIsoDate(*ms)) == ms);
        }
        if (auto s = decoded->find("scores"); s != decoded->end())
            for (const auto& e : *s) Check(e["score"].get<double>() >= 0 && e["gameMode"].get<std::int64_t>() <= 31);
        if (auto g = decoded->find("installId"); g != decoded->end()) Check(IsGuid(g->get<std::string>()));
    } else {
        Check(bad.status == 400 && !bad.reason.empty());
    }
    return 0;
}

} // namespace ServerRequestFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return ServerRequestFuzz::FuzzOne(data, size);
}
#endif
