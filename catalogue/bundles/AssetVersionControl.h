#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

// The table of downloadable packages: four parallel arrays, one entry per package, ordered by
// priority at start.
class AssetVersionControl : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AssetVersionControl)
    AssetVersionControl() = default;
    AssetVersionControl(const AssetVersionControl&) = default;

    std::vector<std::string> _strPackageName;
    std::vector<std::string> _strPackageAddress;
    std::vector<int> _intPackageVersion;
    std::vector<int> _iPackagePriority;

    // The four arrays have one length and no name or address is empty (an empty table is).
    bool CheckIntegrity() const;
    // Descending priority; equal priorities keep their order. An inconsistent table is kept.
    void SortListByPriority();
    int GetPackageIndex(std::string_view name, bool& exists) const;
    std::string GetAssetAddress(std::string_view name) const;
    int GetAssetVersion(std::string_view name) const;
    int GetAssetPriority(std::string_view name) const;

    void OnStart() override { SortListByPriority(); }
};
