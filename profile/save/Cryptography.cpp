/*
 * Turns text into a Base64 cipher text and back, and settles which key and vector do it. Encrypt
 * goes from UTF-8 to UTF-16LE bytes, through Run and out as Base64; TryDecrypt takes the same
 * steps backwards. Run gets its pair from Current, which fills one shared Pair on first use and
 * keeps it until UseDefault marks it stale or Configure overwrites it. A malformed setting leaves
 * that pair marked unusable, and Run then refuses both directions.
 */
#include "profile/save/Cryptography.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <openssl/evp.h>

#include "core/Base64.h"
#include "core/Utf8.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// The default pair: the value of the key and vector settings when nothing else is configured.
constexpr std::string_view kDefaultKeyHex = "ba980c7b55d4ce07f5e1598a42873a6eb1a45609b041425c31922bab9dac470e";
constexpr std::string_view kDefaultVectorHex = "82e94f0660d2b86bc237e4b881471004";
// {"key": 64 hex digits, "iv": 32 hex digits} under the data folder of the build.
constexpr const char* kCipherAsset = "Config/SettingsCipher";

// Reads exactly N bytes from 2 * N hex digits of either case, high digit first; a wrong length or
// any other character gives none. For example "7f" gives 7 * 16 + 15 = 127.
template <size_t N>
std::optional<std::array<uint8_t, N>> ParseHex(std::string_view hex)
{
    if (hex.size() != N * 2)
        return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int hi = nibble(hex[2 * i]);
        const int lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

// A malformed setting ends as ready but not usable, so it is read and reported once and not again
// on every call.
struct Pair {
    Cryptography::Key key{};
    Cryptography::Vector vector{};
    bool ready = false;
    bool usable = true; // false while the key setting is malformed
};

struct Setting {
    std::optional<std::pair<Cryptography::Key, Cryptography::Vector>> pair; // none: the default
    bool malformed = false;
};

// The pair from the environment, else from the data asset, else none (the default applies).
// A setting that is there but malformed is an error: falling back to the default pair would
// write values under a key the installation was not meant to use.
Setting ConfiguredPair()
{
    const char* key = std::getenv("VEVOZER_CIPHER_KEY");
    const char* vector = std::getenv("VEVOZER_CIPHER_IV");
    std::string keyHex;
    std::string vectorHex;
    std::string from;
    // One variable is enough to choose the environment: the other then counts as an empty text,
    // fails ParseHex and makes the setting malformed, and the asset is not looked at.
    if (key || vector) {
        keyHex = key ? key : "";
        vectorHex = vector ? vector : "";
        from = "VEVOZER_CIPHER_KEY and VEVOZER_CIPHER_IV";
    } else if (Platform::Files::Exists(Platform::Resources::AssetsDirectory() + "/" + kCipherAsset + ".json")) {
        const auto json = Platform::Resources::LoadJson(kCipherAsset);
        // When the asset exists but does not hold both texts, they stay empty and fail ParseHex
        // below, so a broken asset ends as malformed and not as absent.
        if (json && json->is_object() && json->contains("key") && (*json)["key"].is_string() &&
            json->contains("iv") && (*json)["iv"].is_string()) {
            keyHex = (*json)["key"].get<std::string>();
            vectorHex = (*json)["iv"].get<std::string>();
        }
        from = std::string("the data asset ") + kCipherAsset;
    } else {
        return {};
    }
    const auto k = ParseHex<32>(keyHex);
    const auto v = ParseHex<16>(vectorHex);
    if (!k || !v) {
        Platform::Log::Error("[Cryptography] " + from +
                             " must give 64 and 32 hex digits; nothing is encrypted or decrypted until they do");
        return {std::nullopt, true};
    }
    return {std::pair{*k, *v}, false};
}

Pair& Current()
{
    static Pair pair;
    if (!pair.ready) {
        const Setting configured = ConfiguredPair();
        pair.key = configured.pair ? configured.pair->first : Cryptography::DefaultKey();
        pair.vector = configured.pair ? configured.pair->second : Cryptography::DefaultVector();
        // With a malformed setting the default pair has been filled in above, yet usable is false
        // and keeps Run from working with it.
        pair.usable = !configured.malformed;
        pair.ready = true;
    }
    return pair;
}

std::vector<uint8_t> ToUtf16WithMark(std::string_view text)
{
    std::vector<uint8_t> out{0xFF, 0xFE};
    // Two bytes for each input byte are enough: a one-byte character gives one unit, and a
    // four-byte sequence gives two units, which are four bytes.
    out.reserve(2 + text.size() * 2);
    auto unit = [&out](uint32_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        if (!Utf8::DecodeNext(text, pos, cp)) {
            cp = 0xFFFD;
            ++pos;
        }
        if (cp >= 0x10000) {
            // Splits a code point above U+FFFF into a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(static_cast<uint32_t>(cp));
        }
    }
    return out;
}

// Lone surrogates and a trailing odd byte become U+FFFD.
std::string FromUtf16(std::span<const uint8_t> bytes)
{
    size_t i = 0;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        i = 2;
    std::string out;
    out.reserve(bytes.size() / 2);
    auto read = [&bytes](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    while (i + 1 < bytes.size()) {
        const uint32_t u = read(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const uint32_t low = read(i);
            // The second unit is consumed only when it completes the pair; otherwise it is left
            // for the next pass, so a lone high surrogate does not swallow the character after it.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                Utf8::Append(out, static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                continue;
            }
        }
        Utf8::Append(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : static_cast<char32_t>(u));
    }
    if (i < bytes.size())
        Utf8::Append(out, 0xFFFD);
    return out;
}

// Owns the OpenSSL context so that the early returns in Run free it too; copying is barred because
// two owners would free it twice.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* ctx;
};

// One pass of AES-256-CBC with PKCS#7; none on any failure (bad padding, partial block).
std::optional<std::vector<uint8_t>> Run(std::span<const uint8_t> input, bool encrypt)
{
    const Pair& pair = Current();
    if (!pair.usable)
        return std::nullopt;
    CipherContext c;
    if (!c.ctx || EVP_CipherInit_ex(c.ctx, EVP_aes_256_cbc(), nullptr, pair.key.data(), pair.vector.data(),
                                    encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block holds any result: 4 bytes of input encrypt to
    // 16, and 16 bytes to 32.
    std::vector<uint8_t> out(input.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(c.ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // This call writes the padded last block when encrypting and checks the padding when
    // decrypting, so the output is complete only after it. It writes behind the bytes the update
    // gave.
    if (EVP_CipherFinal_ex(c.ctx, out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace

const Cryptography::Key& Cryptography::DefaultKey()
{
    static const Key key = *ParseHex<32>(kDefaultKeyHex);
    return key;
}

const Cryptography::Vector& Cryptography::DefaultVector()
{
    static const Vector vector = *ParseHex<16>(kDefaultVectorHex);
    return vector;
}

const Cryptography::Key& Cryptography::CurrentKey() { return Current().key; }
const Cryptography::Vector& Cryptography::CurrentVector() { return Current().vector; }

void Cryptography::Configure(const Key& key, const Vector& vector)
{
    // Going through Current first sets ready; otherwise the next use would read the settings and
    // overwrite the pair given here.
    Pair& pair = Current();
    pair.key = key;
    pair.vector = vector;
    pair.usable = true;
}

bool Cryptography::ConfigureHex(std::string_view keyHex, std::string_view vectorHex)
{
    const auto key = ParseHex<32>(keyHex);
    const auto vector = ParseHex<16>(vectorHex);
    if (!key || !vector) {
        Platform::Log::Error("[Cryptography] the key and vector must be 64 and 32 hex digits; the pair is unchanged");
        return false;
    }
    Configure(*key, *vector);
    return true;
}

void Cryptography::UseDefault() { Current().ready = false; }

bool Cryptography::IsUsable() { return Current().usable; }

std::string Cryptography::Encrypt(std::string_view text)
{
    // The mark makes even an empty text two bytes long, which encrypt to one 16-byte block, so an
    // empty result can only mean failure.
    const auto plain = ToUtf16WithMark(text);
    const auto cipher = Run(plain, true);
    if (!cipher) {
        Platform::Log::Error(IsUsable() ? "[Cryptography] encryption failed"
                                        : "[Cryptography] encryption failed: the key setting is malformed");
        return {};
    }
    return Base64::Encode(*cipher);
}

bool Cryptography::TryDecrypt(std::string_view text, std::string& plain)
{
    // The caller's string is emptied before the input is read, so a failure leaves no earlier text
    // in it, and the input must not be a view of that same string.
    plain.clear();
    const auto bytes = Base64::Decode(text);
    std::optional<std::vector<uint8_t>> decrypted;
    if (bytes && !bytes->empty())
        decrypted = Run(*bytes, false);
    if (!decrypted) {
        Platform::Log::Error("[Cryptography] Encryption Read Failed");
        return false;
    }
    plain = FromUtf16(*decrypted);
    return true;
}

std::string Cryptography::Decrypt(std::string_view text)
{
    std::string plain;
    TryDecrypt(text, plain);
    return plain;
}
