#include "profile/wire/WireWriter.h"

namespace ProfileWire {

void WireSizer::Fail(std::string_view why) {
    if (m_failed) return;
    m_failed = true;
    m_error = std::string(m_current) + ": " + std::string(why);
}

void WireSizer::FailEnum(const char* enumName, int32_t v) {
    Fail(std::to_string(v) + " is not a value of " + enumName);
}

void WireSizer::FailDepth(const char* name) {
    Fail(std::string(name) + " nests deeper than " + std::to_string(m_maxDepth) + " messages");
}

void WireSizer::FailSize(const char* name) { Fail(std::string(name) + " is larger than 2 GB"); }

} // namespace ProfileWire
