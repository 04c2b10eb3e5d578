/*
 * Builds a name-to-column lookup from one row of header cells, reporting repeats instead of
 * stopping at them.
 */
#include "core/TSVToDatabase.h"

#include "platform/engine/Log.h"

namespace Tavik::Database {

std::map<std::string, int> TSVToDatabase::RetrieveDatabaseIdList(std::span<const std::string> idValueList)
{
    std::map<std::string, int> ids;
    const char* ws = " \t\r\n\f\v";
    for (size_t column = 0; column < idValueList.size(); ++column) {
        const std::string& cell = idValueList[column];
        const size_t first = cell.find_first_not_of(ws);
        if (first == std::string::npos)
            continue;
        const std::string name = cell.substr(first, cell.find_last_not_of(ws) - first + 1);
        // emplace leaves an existing entry alone and returns false, so for the cells "id", " id "
        // the map keeps id at 0 and column 1 only logs.
        if (!ids.emplace(name, static_cast<int>(column)).second)
            Platform::Log::Warning("[TSVToDatabase] header \"" + name + "\" repeats in column " + std::to_string(column) +
                                   "; the first one is used");
    }
    return ids;
}

} // namespace Tavik::Database
