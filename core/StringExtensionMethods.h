#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class SplitAndKeepOption { BEFORE_DELIMITER = 0, AFTER_DELIMITER = 1 };

class StringExtensionMethods {
public:
    static constexpr size_t kMaxPieces = 9000;

    // Splits at any of the delimiter characters and keeps them: AFTER_DELIMITER ends each piece
    // with its delimiter, BEFORE_DELIMITER starts each later piece with it. Empty pieces are
    // left out. After 9000 pieces it logs "infinite loop detected" and keeps the rest whole.
    static std::vector<std::string> SplitAndKeep(std::string_view text, std::string_view delimiters,
                                                 SplitAndKeepOption option);
};
