#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Vevozer::Server {
namespace {

std::string Hex(const unsigned char* data, std::size_t size)
{
    static const char* digits = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

std::vector<unsigned char> Random(std::size_t bytes)
{
    std::vector<unsigned char> out(bytes);
    if (RAND_bytes(out.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
    return out;
}

constexpr int kIterations = 20000;

std::string Pbkdf2(std::string_view password, std::string_view salt, int iterations)
{
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

} // namespace

std::string RandomHex(std::size_t bytes)
{
    auto data = Random(bytes);
    return Hex(data.data(), data.size());
}

std::string RandomDigits(std::size_t count)
{
    std::string out;
    while (out.size() < count) {
        for (unsigned char b : Random(count)) {
            if (b >= 250) continue; // keeps the digits uniform
            const char digit = static_cast<char>('0' + b % 10);
            if (out.empty() && digit == '0') continue;
            out += digit;
            if (out.size() == count) break;
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), out, &size, EVP_sha256(), nullptr);
    return Hex(out, size);
}

std::string HashPassword(std::string_view password)
{
    const std::string salt = RandomHex(16);
    return "pbkdf2$" + std::to_string(kIterations) + "$" + salt + "$" + Pbkdf2(password, salt, kIterations);
}

bool CheckPassword(std::string_view password, std::string_view stored)
{
    // pbkdf2$<n>$<salt>$<hash>
    if (!stored.starts_with("pbkdf2$")) return false;
    std::string_view rest = stored.substr(7);
    const auto a = rest.find('$');
    if (a == std::string_view::npos) return false;
    const auto b = rest.find('$', a + 1);
    if (b == std::string_view::npos) return false;
    int iterations = 0;
    for (char c : rest.substr(0, a)) {
        if (c < '0' || c > '9' || iterations > 10000000) return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < 1) return false;
    return SameText(Pbkdf2(password, rest.substr(a + 1, b - a - 1), iterations), rest.substr(b + 1));
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace Vevozer::Server
