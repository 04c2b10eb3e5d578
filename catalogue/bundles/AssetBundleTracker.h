#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

// What the device knows of one downloadable bundle; the version and the downloaded flag live in
// the encrypted stored settings, the loaded flag in memory only.
struct TrackedBundle {
    std::string _strName;
    int _iVersion = -1; // -1: no version known
    bool _bIsDownloaded = false;
    bool _bIsLoaded = false;

    TrackedBundle() = default;
    explicit TrackedBundle(std::string_view name) { RetrieveDetails(name); }

    // From the stored keys when the name's key exists (true); else a fresh record (false).
    bool RetrieveDetails(std::string_view name);
    void SaveDetails() const;

    void SetDownloadState(bool value) { _bIsDownloaded = value; }
    bool GetDownloadState() const { return _bIsDownloaded; }
    void SetLoadedState(bool value) { _bIsLoaded = value; }
    bool GetLoadedState() const { return _bIsLoaded; }
    void SetVersion(int value) { _iVersion = value; }
    int GetVersion() const { return _iVersion; }

    static constexpr const char* kIndexKey = "AssetBundleTracker Bundle Name Index";
    static std::string NameKey(std::string_view name) { return "AssetBundleTracker Name: " + std::string(name); }
    static std::string VersionKey(std::string_view name) { return "AssetBundleTracker Version: " + std::string(name); }
    static std::string DownloadedKey(std::string_view name) {
        return "AssetBundleTracker Downloaded: " + std::string(name);
    }
};

// The device's records of the downloadable bundles, by name (first match in list order).
class AssetBundleTracker : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AssetBundleTracker)
    AssetBundleTracker() = default;
    AssetBundleTracker(const AssetBundleTracker&) = default;

    std::vector<TrackedBundle> _trbBundleState;

    void TrackNewBundle(std::string_view name);
    // Every bundle of the stored index; pieces without a stored name (the empty first) are skipped.
    void LoadBundleDetails();
    void LoadBundleDetails(std::string_view name);
    void SaveBundleDetails() const;

    void SetBundleLoadedState(std::string_view name, bool value);
    void SetBundleDownloadState(std::string_view name, bool value);
    void SetVersionNumber(std::string_view name, int value);
    bool GetBundleLoadedState(std::string_view name) const;
    bool GetBundleDownloadState(std::string_view name) const;
    int GetVersionNumber(std::string_view name) const;

private:
    TrackedBundle* Find(std::string_view name);
    const TrackedBundle* Find(std::string_view name) const;
};
