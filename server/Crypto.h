#pragma once

#include <string>
#include <string_view>

namespace Vevozer::Server {

// Random bytes from the system's generator, as lower-case hexadecimal (2 digits a byte).
std::string RandomHex(std::size_t bytes);
// Random decimal digits (the social stand-in's account ids), never starting with 0.
std::string RandomDigits(std::size_t count);
// SHA-256 of the text, lower-case hexadecimal: how tokens are kept (never the token itself).
std::string Sha256Hex(std::string_view text);
// A salted, slow hash of a password ("pbkdf2$<iterations>$<salt>$<hash>") and its check.
std::string HashPassword(std::string_view password);
bool CheckPassword(std::string_view password, std::string_view stored);
// Equal texts, in time that does not depend on where they differ.
bool SameText(std::string_view a, std::string_view b);

} // namespace Vevozer::Server
