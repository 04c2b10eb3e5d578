#pragma once

#include <map>
#include <span>
#include <string>

namespace Tavik::Database {

class TSVToDatabase {
public:
    // Each header cell, trimmed of white space, to its 0-based column; empty cells are skipped.
    // A name that repeats keeps its first column (with a warning), so the table still reads.
    static std::map<std::string, int> RetrieveDatabaseIdList(std::span<const std::string> idValueList);
};

} // namespace Tavik::Database
