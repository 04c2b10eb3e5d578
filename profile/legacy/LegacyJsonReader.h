#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarnel::LegacySaveSystem {

struct ProfileSaveOld;

// Reads an older save's JSON text into the legacy classes. Each object's "$type" (the text
// before its first comma) is looked up in the fixed table of stored class names below and must
// name the member's own class or, for work items, actions and level data items, one of its
// subclasses; any other name is refused with a reason and builds nothing. Members are read by
// their stored names; unknown members are ignored, absent ones keep their defaults.
class LegacyJsonReader {
public:
    // None when the text cannot be read, with the reason (a member path and what was wrong).
    static std::shared_ptr<ProfileSaveOld> Read(std::string_view text, std::string& error);

    // The stored class names accepted; "CarProfile+" stands for every name beginning with it.
    static const std::vector<std::string_view>& StoredClassNames();
};

} // namespace Quarnel::LegacySaveSystem
