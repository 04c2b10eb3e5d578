/*
 * Cuts the text in one pass, where start marks the first character not yet given to a piece and
 * searchFrom the place to look next.
 */
#include "core/StringExtensionMethods.h"

#include "platform/engine/Log.h"

std::vector<std::string> StringExtensionMethods::SplitAndKeep(std::string_view text, std::string_view delimiters,
                                                              SplitAndKeepOption option)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t searchFrom = 0;
    while (true) {
        const size_t index = text.find_first_of(delimiters, searchFrom);
        if (index == std::string_view::npos || delimiters.empty())
            break;
        if (pieces.size() >= kMaxPieces) {
            Platform::Log::Error("infinite loop detected");
            break;
        }
        if (option == SplitAndKeepOption::AFTER_DELIMITER) {
            pieces.emplace_back(text.substr(start, index + 1 - start));
            start = index + 1;
        } else {
            if (index > start)
                pieces.emplace_back(text.substr(start, index - start));
            start = index;
        }
        // Searching resumes past the delimiter; in BEFORE_DELIMITER mode start still points at it,
        // so a search from start would find it again. "a,b,,c" gives "a", ",b", ",", ",c".
        searchFrom = index + 1;
    }
    if (start < text.size())
        pieces.emplace_back(text.substr(start));
    return pieces;
}
