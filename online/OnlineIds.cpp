/*
 * Makes and checks the online layer's identifiers: random hexadecimal strings, GUIDs, MD5 digests
 * and the installation's device id. Random bytes and digests both become text through Hex. The
 * device id starts as a random value kept in the stored settings, and callers get its MD5 instead
 * of the value itself.
 */
#include "online/OnlineIds.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

namespace OnlineIds {
namespace {

std::string Hex(const unsigned char* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first: the byte 0x4f gives '4' and then 'f'.
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

std::vector<unsigned char> Random(std::size_t bytes)
{
    std::vector<unsigned char> out(bytes);
    if (RAND_bytes(out.data(), static_cast<int>(bytes)) != 1) {
        std::random_device device; // the system's generator when OpenSSL's fails
        for (auto& b : out) b = static_cast<unsigned char>(device());
    }
    return out;
}

} // namespace

std::string RandomHex(std::size_t bytes)
{
    auto data = Random(bytes);
    return Hex(data.data(), data.size());
}

std::string NewGuid()
{
    auto b = Random(16);
    // Puts version 4 in the high nibble of byte 6: 0xa7 becomes 0x47, so the third group begins
    // with 4.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10, the RFC 4122 variant: 0xff becomes 0xbf, so the fourth group
    // begins with 8, 9, a or b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string h = Hex(b.data(), b.size());
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

bool IsGuid(std::string_view t)
{
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = t[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

std::string Md5Hex(std::string_view text)
{
    if (text.empty()) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), out, &size, EVP_md5(), nullptr);
    return Hex(out, size);
}

} // namespace OnlineIds

std::string DeviceIDGenerator::generateDeviceUniqueIdentifier()
{
    std::string id = Platform::StoredSettings::GetString(kStoredKey, "");
    // A stored value of another form is replaced, which also changes the id callers see. 16 random
    // bytes give 32 lower-case digits, so the new value passes this test next time.
    if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos) {
        id = OnlineIds::RandomHex(16);
        Platform::StoredSettings::SetString(kStoredKey, id);
        Platform::StoredSettings::Save();
        Platform::Log::Info("[DeviceIDGenerator] made this installation's device id");
    }
    return getMd5Hash(id);
}
