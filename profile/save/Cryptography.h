#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Text-to-text cipher of the encrypted stored settings and the encrypted backups: AES-256 in CBC
// mode with PKCS#7 padding over UTF-16LE text preceded by the byte-order mark FF FE, Base64 on
// the outside. One key and one vector serve every value, so equal texts give equal cipher texts.
//
// This is obfuscation, not protection: the default pair ships with the game, so anyone can
// read and forge the values. Nothing read through it is trusted beyond a range check.
//
// The key and vector are settings, read once: Configure from the executable, else the
// environment variables VEVOZER_CIPHER_KEY and VEVOZER_CIPHER_IV (hex), else the data asset
// "Config/SettingsCipher" ({"key": hex, "iv": hex}), else our default pair. Values written
// under one pair cannot be read under another. A setting that is there but malformed is an
// error: until it is mended (or Configure is called) every Encrypt gives "" and every
// Decrypt fails, rather than quietly using the default pair.
class Cryptography {
public:
    using Key = std::array<uint8_t, 32>;
    using Vector = std::array<uint8_t, 16>;

    // The Base64 cipher text of the text (read as UTF-8; bad sequences become U+FFFD); "" (logged)
    // when the cipher is not usable.
    static std::string Encrypt(std::string_view text);
    // The plain text of a Base64 cipher text as UTF-8. Anything that does not decrypt (not
    // Base64, not whole blocks, no data, bad padding) logs "Encryption Read Failed" and gives "".
    static std::string Decrypt(std::string_view text);
    // As Decrypt, but tells a failure apart from an empty text.
    static bool TryDecrypt(std::string_view text, std::string& plain);

    // Replaces the pair for the rest of the run.
    static void Configure(const Key& key, const Vector& vector);
    // Hex texts of 64 and 32 digits; false (pair unchanged, logged) when either is malformed.
    static bool ConfigureHex(std::string_view keyHex, std::string_view vectorHex);
    // Forgets Configure: the pair is read again from the environment, the asset or the default.
    static void UseDefault();
    // False while the key setting is malformed.
    static bool IsUsable();

    static const Key& CurrentKey();
    static const Vector& CurrentVector();
    static const Key& DefaultKey();
    static const Vector& DefaultVector();
};
