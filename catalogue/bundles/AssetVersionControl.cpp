/*
 * Keeps the package table ordered and answers lookups by name. The arrays are parallel, so index i
 * means the same package in all four, and a change to one must be made to the others. Sorting and
 * the address, version and priority getters first run the integrity check, and an inconsistent
 * table is neither reordered nor read through those getters.
 */
#include "catalogue/bundles/AssetVersionControl.h"

bool AssetVersionControl::CheckIntegrity() const {
    const size_t n = _strPackageName.size();
    // Lengths are compared first, because the loop below indexes the addresses by the name count.
    if (_strPackageAddress.size() != n || _intPackageVersion.size() != n || _iPackagePriority.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (_strPackageName[i].empty() || _strPackageAddress[i].empty()) return false;
    return true;
}

void AssetVersionControl::SortListByPriority() {
    if (!CheckIntegrity()) return;
    const size_t n = _strPackageName.size();
    std::vector<bool> taken(n, false);
    AssetVersionControl sorted;
    for (size_t step = 0; step < n; ++step) {
        // n stands for nothing picked yet. Each step has an untaken entry left, so best is a real
        // index after the scan.
        size_t best = n;
        // The strict comparison keeps the earlier of two equals: priorities 1, 5, 5 come out as
        // entries 1, 2, 0.
        for (size_t i = 0; i < n; ++i)
            if (!taken[i] && (best == n || _iPackagePriority[i] > _iPackagePriority[best])) best = i;
        taken[best] = true;
        sorted._strPackageName.push_back(_strPackageName[best]);
        sorted._strPackageAddress.push_back(_strPackageAddress[best]);
        sorted._intPackageVersion.push_back(_intPackageVersion[best]);
        sorted._iPackagePriority.push_back(_iPackagePriority[best]);
    }
    _strPackageName = std::move(sorted._strPackageName);
    _strPackageAddress = std::move(sorted._strPackageAddress);
    _intPackageVersion = std::move(sorted._intPackageVersion);
    _iPackagePriority = std::move(sorted._iPackagePriority);
}

int AssetVersionControl::GetPackageIndex(std::string_view name, bool& exists) const {
    for (size_t i = 0; i < _strPackageName.size(); ++i)
        if (_strPackageName[i] == name) {
            exists = true;
            return static_cast<int>(i);
        }
    exists = false;
    // 0 is also the first package's index, so callers must test exists before using the result.
    return 0;
}

std::string AssetVersionControl::GetAssetAddress(std::string_view name) const {
    bool exists = false;
    const int i = GetPackageIndex(name, exists);
    // The index was found in the name array alone; the integrity check makes it valid for the
    // address array too.
    return exists && CheckIntegrity() ? _strPackageAddress[i] : std::string();
}

int AssetVersionControl::GetAssetVersion(std::string_view name) const {
    bool exists = false;
    const int i = GetPackageIndex(name, exists);
    return exists && CheckIntegrity() ? _intPackageVersion[i] : 0;
}

int AssetVersionControl::GetAssetPriority(std::string_view name) const {
    bool exists = false;
    const int i = GetPackageIndex(name, exists);
    return exists && CheckIntegrity() ? _iPackagePriority[i] : 0;
}
