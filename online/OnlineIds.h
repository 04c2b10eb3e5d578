#pragma once

#include <string>
#include <string_view>

// Identifiers of the online layer.
namespace OnlineIds {
// Random 8-4-4-4-12 hexadecimal (version 4).
std::string NewGuid();
bool IsGuid(std::string_view text);
// Random bytes as lower-case hexadecimal.
std::string RandomHex(std::size_t bytes);
// Lower-case hexadecimal MD5 of the text's bytes, 32 digits; "" for "".
std::string Md5Hex(std::string_view text);
} // namespace OnlineIds

// The device's identity. The id is a random value made once on this installation and kept in
// the stored settings, then hashed: never the network address or a constant, so no two devices
// share one (a tournament key is built from it).
class DeviceIDGenerator {
public:
    static constexpr const char* kStoredKey = "DeviceRandomId";
    static std::string GetID() { return generateDeviceUniqueIdentifier(); }
    static std::string generateDeviceUniqueIdentifier();
    static std::string getMd5Hash(std::string_view text) { return OnlineIds::Md5Hex(text); }
};
