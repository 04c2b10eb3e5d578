#pragma once

#include <string>
#include <string_view>

// Upper case of UTF-8 text for the game's languages: Latin (with its accented letters), Greek,
// Cyrillic and full-width Latin; other characters, and bytes that are not UTF-8, pass unchanged.
std::string ToUpperText(std::string_view text);
